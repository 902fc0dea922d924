/*
 * Makes disk writes fail under an open store and checks that changes stay in memory, that the
 * trouble is reported once, and that saving resumes without help. A test VFS refuses the writes
 * and counts the refusals, which lets the test wait for real attempts instead of guessing at
 * times. The second test closes the store while writes still fail.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestVfs.h"
#include "WaitUntil.h"
#include "platform/store/Store.h"

namespace busline {
namespace {

using test::TempDir;
using test::WaitUntil;

// Requires exactly one line of news, so a message repeated at each attempt fails too.
bool Mentions(const std::vector<std::string>& news, const std::string& text) {
  return news.size() == 1 && news[0].find(text) != std::string::npos;
}

TEST(StoreFailingCommitTest, LosesNothingSaysSoOnceAndRecoversByItself) {
  TempDir dir;
  const auto file = dir / "prefs.db";
  {
    // Declared before the store, so it is in place for the open and outlives the store's last
    // write.
    test::TestVfs vfs;
    auto store = Store::Open(file);
    store->SetInt("UserCash", 100);
    store->SetFloat("BusSpeed", 1.0f);
    ASSERT_TRUE(store->FlushAndWait());

    vfs.SetFailWrites(true);
    store->SetInt("UserCash", 150);
    store->SetInt("Bus4Status", 1);
    EXPECT_FALSE(store->FlushAndWait(std::chrono::milliseconds(200)));
    // Several more attempts, each refused, while the game goes on setting keys.
    for (int attempt = 0; attempt < 3; ++attempt) {
      // Counted before the flush, so a higher number proves that another write was tried and
      // refused. BusSpeed takes the values 2, 3 and 4, and the last is expected in the file.
      const int refused = vfs.failedWrites();
      store->SetFloat("BusSpeed", 2.0f + static_cast<float>(attempt));
      store->Flush();
      ASSERT_TRUE(WaitUntil([&] { return vfs.failedWrites() > refused; }));
    }
    EXPECT_EQ(store->GetInt("UserCash", 0), 150) << "memory keeps every change";
    auto news = store->TakeNews();
    EXPECT_TRUE(Mentions(news, file.string() + ": saving failed"))
        << ::testing::PrintToString(news);

    // No flush from here: the writer's own retry must find the disk back.
    vfs.SetFailWrites(false);
    std::vector<std::string> later;
    ASSERT_TRUE(WaitUntil([&] {
      // Taking the news empties it, so lines are gathered across polls.
      for (auto& line : store->TakeNews())
        later.push_back(std::move(line));
      return !later.empty();
    }));
    EXPECT_TRUE(Mentions(later, file.string() + ": saving works again"))
        << ::testing::PrintToString(later);
    EXPECT_TRUE(store->FlushAndWait());
  }
  auto store = Store::Open(file);
  EXPECT_EQ(store->GetInt("UserCash", 0), 150);
  EXPECT_EQ(store->GetInt("Bus4Status", 0), 1);
  EXPECT_EQ(store->GetFloat("BusSpeed", 0), 4.0f);
  EXPECT_TRUE(store->TakeNews().empty());
}

TEST(StoreFailingCommitTest, QuittingWhileTheDiskFailsGivesUpAtTheTimeout) {
  TempDir dir;
  const auto file = dir / "prefs.db";
  test::TestVfs vfs;
  auto store = Store::Open(file);
  store->SetInt("UserCash", 100);
  ASSERT_TRUE(store->FlushAndWait());
  vfs.SetFailWrites(true);
  store->SetInt("UserCash", 200);
  EXPECT_FALSE(store->FlushAndWait(std::chrono::milliseconds(100)));
  store.reset();  // must return, not hang on the dead disk
  // The disk works again before the reopen, so finding 100 shows that 200 was never saved, not
  // that reading failed.
  vfs.SetFailWrites(false);
  store = Store::Open(file);
  EXPECT_EQ(store->GetInt("UserCash", 0), 100) << "the last commit that worked is intact";
}

}  // namespace
}  // namespace busline
