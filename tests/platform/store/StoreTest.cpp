/*
 * Checks an int and float key-value store through its own reads, through a second SQLite
 * connection to its file, and through the number of WAL commits it causes. One table of cases is
 * applied and read back in memory, on a file and after reopening that file; the other tests cover
 * closing, flushing, batching and NaN. In the tests that use a file, the TempDir is declared
 * before the store, so the store closes before its folder is removed. Tests that count commits
 * also create the TestVfs before the store, which goes through it only if opened while it is the
 * default.
 */
#include "platform/store/Store.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <atomic>

#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <thread>

#include "RawDb.h"
#include "TempDir.h"
#include "TestVfs.h"
#include "WaitUntil.h"

namespace busline {
namespace {

using test::RawDb;
using test::TempDir;
using test::WaitUntil;

// No case stores either default, so a read that gives one can only mean the key is absent or holds
// the other type.
constexpr int kIntDefault = -7;
constexpr float kFloatDefault = -7.5f;

struct TypeCase {
  const char* why;
  std::string key;
  // Empty means the key is never set, and ExpectReads then expects HasKey to be false.
  std::vector<StoreValue> sets;  // applied in order
  int wantInt;                   // GetInt(key, kIntDefault)
  float wantFloat;               // GetFloat(key, kFloatDefault), compared bit for bit
};

// The keys must stay distinct: all the cases are applied to one store before any is read, so a
// repeated key would let a later case overwrite an earlier one.
std::vector<TypeCase> TypeCases() {
  const float inf = std::numeric_limits<float>::infinity();
  using V = StoreValue;
  return {
      {"absent: each read gives its default", "Absent", {}, kIntDefault, kFloatDefault},
      {"an int reads back; a float read of it gives the default",
       "Coins",
       {V::Int(42)},
       42,
       kFloatDefault},
      {"a float reads back; an int read of it gives the default",
       "Speed",
       {V::Float(12.25f)},
       kIntDefault,
       12.25f},
      {"a set may change a key's type: the last wins",
       "ToFloat",
       {V::Int(3), V::Float(0.5f)},
       kIntDefault,
       0.5f},
      {"and back again", "ToInt", {V::Float(0.5f), V::Int(3)}, 3, kFloatDefault},
      {"a stored 0 is not absent", "Zero", {V::Int(0)}, 0, kFloatDefault},
      {"setting the value a key holds keeps it", "Same", {V::Int(5), V::Int(5)}, 5, kFloatDefault},
      {"the lowest int", "IntMin", {V::Int(INT_MIN)}, INT_MIN, kFloatDefault},
      {"the highest int", "IntMax", {V::Int(INT_MAX)}, INT_MAX, kFloatDefault},
      {"a float with no short decimal form", "Tenth", {V::Float(0.1f)}, kIntDefault, 0.1f},
      {"negative zero keeps its sign", "NegZero", {V::Float(-0.0f)}, kIntDefault, -0.0f},
      {"negative zero is a change from zero",
       "ZeroToNeg",
       {V::Float(0.0f), V::Float(-0.0f)},
       kIntDefault,
       -0.0f},
      {"infinity", "Inf", {V::Float(-inf)}, kIntDefault, -inf},
      {"a subnormal float", "Tiny", {V::Float(1e-40f)}, kIntDefault, 1e-40f},
      {"keys are exact: this one is set", "UserCash", {V::Int(10)}, 10, kFloatDefault},
      {"keys are exact: case matters", "usercash", {}, kIntDefault, kFloatDefault},
      {"a key that looks like SQL is only text",
       "x'); DROP TABLE prefs; --",
       {V::Int(1)},
       1,
       kFloatDefault},
      {"the empty key", "", {V::Int(9)}, 9, kFloatDefault},
      {"non-ASCII text", "Bus\xC3\xA9", {V::Float(2)}, kIntDefault, 2},
      {"a long key", std::string(300, 'k'), {V::Int(300)}, 300, kFloatDefault},
  };
}

void Apply(Store& store, const TypeCase& c) {
  for (const StoreValue& v : c.sets) {
    if (v.type == StoreValue::Type::kInt) {
      store.SetInt(c.key, v.intValue);
    } else {
      store.SetFloat(c.key, v.floatValue);
    }
  }
}

// Reads the key as both types whatever it holds, so a value leaking across types is caught too.
void ExpectReads(const Store& store, const TypeCase& c) {
  SCOPED_TRACE(c.why);
  EXPECT_EQ(store.GetInt(c.key, kIntDefault), c.wantInt);
  // Bits are compared because -0.0f == 0.0f is true: 0x80000000 against 0x00000000 shows a lost
  // sign that a float comparison would pass.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(c.key, kFloatDefault)),
            std::bit_cast<std::uint32_t>(c.wantFloat))
      << store.GetFloat(c.key, kFloatDefault) << " vs " << c.wantFloat;
  EXPECT_EQ(store.HasKey(c.key), !c.sets.empty());
}

TEST(StoreTest, TypesAndDefaultsInMemoryInTheFileAndAfterReopen) {
  const auto cases = TypeCases();
  auto memory = Store::OpenInMemory();
  for (const auto& c : cases)
    Apply(*memory, c);
  // Reading starts only after the last set, so a set that disturbs another case's key shows up
  // here.
  for (const auto& c : cases)
    ExpectReads(*memory, c);

  TempDir dir;
  auto store = Store::Open(dir / "prefs.db");
  for (const auto& c : cases)
    Apply(*store, c);
  {
    SCOPED_TRACE("live");
    for (const auto& c : cases)
      ExpectReads(*store, c);
  }
  // Assigning the new store directly would run Open before the old store is destroyed, leaving two
  // stores on the file at once.
  store.reset();
  store = Store::Open(dir / "prefs.db");
  SCOPED_TRACE("reopened");
  for (const auto& c : cases)
    ExpectReads(*store, c);
  EXPECT_TRUE(store->TakeNews().empty());
}

TEST(StoreTest, TheFileIsPlainToTheSqliteTool) {
  TempDir dir;
  const auto file = dir / "prefs.db";
  {
    // The block closes the store before the file is inspected. Nothing flushes explicitly, so the
    // three sets must be on disk once the store is destroyed.
    auto store = Store::Open(file);
    EXPECT_EQ(store->file(), file);
    store->SetInt("UserCash", 250);
    store->SetFloat("BusSpeed", -3.5f);
    store->SetInt("Bus2Status", 1);
  }
  RawDb raw(file);
  EXPECT_EQ(raw.QueryOne("PRAGMA journal_mode"), "wal");
  // typeof gives SQLite's own storage class, so a number saved as text would fail even with the
  // right type column. Keys sort by byte, which puts "Bus2Status" before "BusSpeed" ('2' is below
  // 'S').
  EXPECT_EQ(raw.Query("SELECT key, type, typeof(value), value FROM prefs ORDER BY key"),
            (std::vector<std::vector<std::string>>{{"Bus2Status", "int", "integer", "1"},
                                                   {"BusSpeed", "float", "real", "-3.5"},
                                                   {"UserCash", "int", "integer", "250"}}));
}

// The child's exit code says what it found: 0 when all was as expected.
template <typename Body>
int RunInChild(Body body) {
  const pid_t pid = fork();
  // The body returns before _exit runs, so its local store is destroyed and saved first. _exit
  // then skips the exit handlers and stdio buffers copied from the parent, which would otherwise
  // run or print twice.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives a non-zero result, such as 139 for signal 11, so a crash
  // cannot pass for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(StoreTest, SurvivesARestartInAnotherProcessBothWays) {
  TempDir dir;
  const auto file = dir / "prefs.db";
  // No store may be open here: a forked child gets no copy of the writer thread.
  EXPECT_EQ(RunInChild([&] {
              auto store = Store::Open(file);
              store->SetInt("totalLevels", 4);
              store->SetFloat("JoyStickValX", 0.75f);
              return 0;
            }),
            0);
  {
    // This block must end before the next fork, both to close the store and to have the 5 saved
    // for the second child.
    auto store = Store::Open(file);
    EXPECT_EQ(store->GetInt("totalLevels", 1), 4);
    EXPECT_EQ(store->GetFloat("JoyStickValX", 0), 0.75f);
    store->SetInt("totalLevels", 5);
  }
  EXPECT_EQ(RunInChild([&] {
              auto store = Store::Open(file);
              // A failed EXPECT in the child would not reach the parent's test result, so the
              // checks are folded into the exit code.
              const bool ok = store->GetInt("totalLevels", 1) == 5 &&
                              store->GetFloat("JoyStickValX", 0) == 0.75f &&
                              store->TakeNews().empty();
              return ok ? 0 : 1;
            }),
            0);
}

TEST(StoreTest, FlushAndWaitPutsEveryChangeOnDisk) {
  TempDir dir;
  const auto file = dir / "prefs.db";
  auto store = Store::Open(file);
  EXPECT_TRUE(store->FlushAndWait()) << "nothing to save is at once true";
  // Hot sets would otherwise wait for their batch.
  for (int i = 1; i <= 50; ++i)
    store->SetFloat("BusSpeed", static_cast<float>(i));
  store->SetInt("UserCash", 70);
  ASSERT_TRUE(store->FlushAndWait());
  // The store is still open, so this connection sees only what has been committed, not what the
  // store holds in memory.
  RawDb raw(file);
  // Only the last of the 50 sets remains. SQLite writes a REAL as text with a decimal point, hence
  // "50.0" beside the integer "70".
  EXPECT_EQ(raw.QueryOne("SELECT value FROM prefs WHERE key = 'BusSpeed'"), "50.0");
  EXPECT_EQ(raw.QueryOne("SELECT value FROM prefs WHERE key = 'UserCash'"), "70");
}

TEST(StoreTest, AColdSetReachesTheDiskWithoutAFlush) {
  TempDir dir;
  const auto file = dir / "prefs.db";
  auto store = Store::Open(file);
  store->SetInt("Bus3Status", 1);
  RawDb raw(file);
  // The commit happens on the writer thread, so the test polls. count(*) returns a row even before
  // the key exists, reading "0" until then.
  EXPECT_TRUE(WaitUntil(
      [&] { return raw.QueryOne("SELECT count(*) FROM prefs WHERE key = 'Bus3Status'") == "1"; }));
}

TEST(StoreTest, HotSetsAreBatchedNotCommittedEach) {
  test::TestVfs vfs;
  TempDir dir;
  auto store = Store::Open(dir / "prefs.db");
  // Taken after Open, so commits made while setting up the file are not charged to the sets.
  const int commitsBefore = vfs.walCommits();
  // Spread out, so a writer that committed every set would have time to.
  for (int i = 0; i < 100; ++i) {
    store->SetFloat("JoyStickValX", static_cast<float>(i));
    // The 100 pauses make the loop last at least 200 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(store->FlushAndWait());
  // The first set is cold, the rest wait for their batch, the flush takes the last.
  EXPECT_LE(vfs.walCommits() - commitsBefore, 6);
  // The lower bound proves that the counter sees this store's commits; without it the upper bound
  // would also pass at a constant 0.
  EXPECT_GE(vfs.walCommits() - commitsBefore, 1);
  store.reset();
  store = Store::Open(dir / "prefs.db");
  EXPECT_EQ(store->GetFloat("JoyStickValX", -1), 99.0f);
}

// The hot window on a clock of the test's own, held still between its steps: the writer's batch
// never falls due by itself, so a commit seen is one made at once.
TEST(StoreTest, AKeySetAgainWithinTheHotWindowWaitsForItsBatch) {
  using namespace std::chrono_literals;
  const struct {
    const char* why;
    std::chrono::milliseconds gap;  // since the key's last set
    bool atOnce;
  } cases[] = {
      {"set again 0.3 s after: hot, it waits for its batch", 300ms, false},
      {"set again 0.6 s after: rarely written, committed at once", 600ms, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    test::TestVfs vfs;
    TempDir dir;
    // The store's clock reads this by reference, so it must be declared before the store and
    // outlive it. It is atomic because the writer thread can read the time while the test steps
    // it.
    std::atomic<std::chrono::steady_clock::rep> ticks{
        std::chrono::steady_clock::duration(1h).count()};
    auto step = [&](std::chrono::steady_clock::duration d) { ticks += d.count(); };
    auto store = Store::Open(dir / "prefs.db", [&] {
      return std::chrono::steady_clock::time_point(
          std::chrono::steady_clock::duration(ticks.load()));
    });
    store->SetFloat("JoyStickValX", 1);
    ASSERT_TRUE(store->FlushAndWait());
    // Counted after the flush, so the first set's commit is excluded and any rise comes from the
    // second set.
    const int commits = vfs.walCommits();
    auto committed = [&] { return vfs.walCommits() > commits; };
    step(c.gap);
    store->SetFloat("JoyStickValX", 2);
    if (c.atOnce) {
      EXPECT_TRUE(WaitUntil(committed));
      continue;
    }
    // This waits 400 ms of real time while the store's clock stands still, enough for a wrongly
    // immediate commit to appear.
    EXPECT_FALSE(WaitUntil(committed, 400ms)) << "committed before its batch was due";
    // No call on the store follows, so the writer has to notice by itself that the clock has
    // moved.
    step(Store::kHotBatchInterval);
    EXPECT_TRUE(WaitUntil(committed)) << "its batch is due";
  }
}

TEST(StoreTest, ANanIsKeptInMemoryOnlyAndDoesNotStopOtherKeys) {
  TempDir dir;
  const auto file = dir / "prefs.db";
  auto store = Store::Open(file);
  store->SetFloat("BusSpeed", 1.5f);
  ASSERT_TRUE(store->FlushAndWait());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  store->SetFloat("BusSpeed", nan);
  store->SetInt("UserCash", 5);
  // The flush must succeed although the NaN is not written; UserCash, set after it, must still be
  // saved.
  ASSERT_TRUE(store->FlushAndWait());
  EXPECT_TRUE(std::isnan(store->GetFloat("BusSpeed", 0)));
  RawDb raw(file);
  // The file keeps the last value that could be stored, while memory already holds the NaN.
  EXPECT_EQ(raw.QueryOne("SELECT value FROM prefs WHERE key = 'BusSpeed'"), "1.5");
  EXPECT_EQ(raw.QueryOne("SELECT value FROM prefs WHERE key = 'UserCash'"), "5");
  // Taking the news also empties it, which the last check of this test relies on.
  const auto news = store->TakeNews();
  ASSERT_EQ(news.size(), 1u);
  EXPECT_NE(news[0].find(file.string()), std::string::npos) << news[0];
  EXPECT_NE(news[0].find("\"BusSpeed\""), std::string::npos) << news[0];
  // Said once per key, not once per commit.
  store->SetFloat("BusSpeed", 2.0f);
  // The 2.0 in between makes this NaN a real change again, so the silence below cannot come from
  // an unchanged value.
  store->SetFloat("BusSpeed", nan);
  ASSERT_TRUE(store->FlushAndWait());
  EXPECT_TRUE(store->TakeNews().empty());
}

}  // namespace
}  // namespace busline
