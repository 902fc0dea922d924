/*
 * Checks that the static Prefs calls go to whichever store is installed, and that using them with
 * none installed ends the process with a message naming the call and the key.
 */
#include "platform/store/Prefs.h"

#include <gtest/gtest.h>

#include "platform/store/Store.h"

namespace busline {
namespace {

TEST(PrefsTest, ForwardsToTheInstalledStore) {
  auto store = Store::OpenInMemory();
  Prefs::Install(store.get());
  EXPECT_EQ(Prefs::Installed(), store.get());
  Prefs::SetInt("UserCash", 350);
  Prefs::SetFloat("BusSpeed", -2.5f);
  EXPECT_EQ(store->GetInt("UserCash", 0), 350);
  EXPECT_EQ(Prefs::GetInt("UserCash", 0), 350);
  EXPECT_EQ(Prefs::GetFloat("BusSpeed", 0), -2.5f);
  EXPECT_EQ(Prefs::GetInt("BusSpeed", 7), 7) << "types are kept per key";
  EXPECT_EQ(Prefs::GetFloat("Absent", 1.5f), 1.5f);
  // Prefs was given a plain pointer, so it is cleared before the store goes away at the end of the
  // test.
  Prefs::Install(nullptr);
  EXPECT_EQ(Prefs::Installed(), nullptr);
}

TEST(PrefsDeathTest, UseWithNoStoreInstalledNamesTheCallAndTheKey) {
  // This style runs the test program afresh for the dying statement instead of going on in a bare
  // fork, which matters once other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Prefs::Install(nullptr);
  EXPECT_DEATH(Prefs::GetInt("UserCash", 0),
               R"(Prefs::GetInt\("UserCash"\) called with no store installed)");
  EXPECT_DEATH(Prefs::SetFloat("BusSpeed", 1), R"(Prefs::SetFloat\("BusSpeed"\))");
}

}  // namespace
}  // namespace busline
