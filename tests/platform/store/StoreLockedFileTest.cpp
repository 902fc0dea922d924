/*
 * Opens a store while a second connection holds its file locked, and checks that the store starts
 * without the saved values, keeps this run's sets in memory and merges both once the lock is gone.
 * The file must not be treated as broken in the meantime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "RawDb.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "platform/store/Store.h"

namespace busline {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::TempDir;
using test::WaitUntil;

// Keeps the open from waiting long on the lock.
constexpr std::chrono::milliseconds kShortBusyTimeout{100};

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified, so sort before comparing.
  std::sort(names.begin(), names.end());
  return names;
}

// Another program holds the file locked for about a second while the game starts.
TEST(StoreLockedFileTest, IsWaitedOnNotMovedAsideAndKeepsBothItsValuesAndThisRuns) {
  TempDir dir;
  const auto file = dir / "prefs.db";
  {
    auto store = Store::Open(file);
    store->SetInt("UserCash", 100);
    store->SetFloat("BusSpeed", 2.5f);
  }
  // Held by pointer so that the lock can be dropped in the middle of the test.
  auto locker = std::make_unique<RawDb>(file);
  locker->Exec("PRAGMA locking_mode=EXCLUSIVE");
  // Exclusive mode keeps the lock after this write ends. The row is also one that the store has
  // never seen.
  locker->Exec("INSERT INTO prefs VALUES('Level3Stars', 'int', 2)");

  auto store = Store::Open(file, {}, kShortBusyTimeout);
  EXPECT_EQ(store->GetInt("UserCash", -1), -1) << "nothing could be read yet";
  const auto news = store->TakeNews();
  ASSERT_EQ(news.size(), 1u) << ::testing::PrintToString(news);
  EXPECT_NE(news[0].find(file.string() + ": locked by another program"), std::string::npos)
      << news[0];
  store->SetInt("Bus4Status", 1);
  store->SetFloat("BusSpeed", 3.0f);
  EXPECT_FALSE(store->FlushAndWait(std::chrono::milliseconds(300)));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  // In exclusive mode SQLite needs no shared-memory file, so the WAL is the one companion.
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"prefs.db", "prefs.db-wal"}))
      << "the file stays where it is, with nothing beside it";

  locker.reset();
  // No flush is asked for here: the store must notice by itself that the lock is gone.
  ASSERT_TRUE(WaitUntil([&] { return store->GetInt("UserCash", -1) == 100; }));
  EXPECT_TRUE(store->FlushAndWait());
  EXPECT_EQ(store->GetInt("Level3Stars", 0), 2);
  EXPECT_EQ(store->GetFloat("BusSpeed", 0), 3.0f) << "this run's set is newer than the file's";
  store.reset();

  auto reopened = Store::Open(file);
  EXPECT_EQ(reopened->GetInt("UserCash", 0), 100);
  EXPECT_EQ(reopened->GetInt("Level3Stars", 0), 2);
  EXPECT_EQ(reopened->GetInt("Bus4Status", 0), 1);
  EXPECT_EQ(reopened->GetFloat("BusSpeed", 0), 3.0f);
  EXPECT_TRUE(reopened->TakeNews().empty());
}

}  // namespace
}  // namespace busline
