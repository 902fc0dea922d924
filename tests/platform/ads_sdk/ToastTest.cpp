/*
 * Checks that toasts and dialogs leave two traces, a line in the run's log and a record in a
 * static list. Each record's logLine is the number of log lines written before its own, which
 * places it against the rest of the log.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/ads_sdk/NativeDialog.h"
#include "platform/ads_sdk/Toast.h"

namespace busline::test {
namespace {

TEST(Toast, EachToastIsLoggedAndRecordedWithTheLogLineItCameAt) {
  {
    // The braces end this world before the next is built, so the empty list below comes from
    // starting a new run.
    TestWorld earlier;
    Toast::ShowShort("left over from an earlier run");
  }
  TestWorld world;  // a new run forgets earlier toasts
  EXPECT_TRUE(Toast::records().empty());

  Log::Write("before");
  Toast::ShowLong("Sorry!");
  Toast::ShowShort("Test Message");
  EXPECT_EQ(world.LogFrom(), "before\nToast: Sorry!\nToast: Test Message");
  const auto& records = Toast::records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].sequence, 1u);
  EXPECT_EQ(records[0].text, "Sorry!");
  EXPECT_TRUE(records[0].isLong);
  EXPECT_EQ(records[0].logLine, 1u) << "a mark taken after \"before\" sees it";
  EXPECT_EQ(records[1].sequence, 2u);
  EXPECT_FALSE(records[1].isLong);
  EXPECT_EQ(records[1].logLine, 2u);
}

TEST(NativeDialog, EachDialogIsLoggedAndRecorded) {
  TestWorld world;
  NativeDialog::Show("Test Title", "Test Message", {"Yes", "No"}, "test_dialog_icon", "Tag 002");
  EXPECT_EQ(world.LogFrom(), "Dialog: Test Title: Test Message");
  ASSERT_EQ(NativeDialog::records().size(), 1u);
  const DialogRecord& d = NativeDialog::records()[0];
  EXPECT_EQ(d.buttons, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_EQ(d.iconName, "test_dialog_icon");
  EXPECT_EQ(d.tag, "Tag 002");
  // Nothing was logged before the dialog, and its own line is not counted.
  EXPECT_EQ(d.logLine, 0u);
}

}  // namespace
}  // namespace busline::test
