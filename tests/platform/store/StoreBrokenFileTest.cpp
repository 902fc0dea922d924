/*
 * Puts files that are not a usable store in the store's place and checks what opening does with
 * them. A file that is broken as a whole is moved aside unchanged, reported in one line of news
 * and replaced by an empty working store. Single bad rows are a milder case: they are reported and
 * skipped while the file stays where it is. The shared test runs once per entry of a table of ways
 * to break the file, and the plain tests cover name clashes, an empty file and bad rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <regex>

#include "RawDb.h"
#include "TempDir.h"
#include "platform/store/Store.h"

namespace busline {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::TempDir;

// Files in `dir` that a broken store was moved to (not their journals).
std::vector<fs::path> AsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  // Eight digits, T, six digits, then a number if the plain name was taken. The whole name must
  // match, so a moved journal ending in -wal is not counted.
  const std::regex name(R"(prefs\.db\.broken-\d{8}T\d{6}(-\d+)?)");
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
  }
  return found;
}

// The store closes on return, so the caller can then work on the bytes of the file.
void MakeStoreWithKeys(const fs::path& file, int count) {
  auto store = Store::Open(file);
  for (int i = 0; i < count; ++i)
    store->SetInt("Key" + std::to_string(i), i);
}

struct BrokenCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
  bool isFolder = false;  // the path is a folder, compared by what it holds
};

std::vector<BrokenCase> BrokenCases() {
  return {
      {"Garbage",
       [](const fs::path& f) { TempDir::Write(f, std::string(5000, 'x') + "UserCash=100"); }},
      {"GarbageWithAStaleWal",
       [](const fs::path& f) {
         TempDir::Write(f, std::string(5000, 'x'));
         // A leftover journal under the name SQLite would look for. Left in place, it would sit
         // beside the new store's file.
         TempDir::Write(fs::path(f.string() + "-wal"), std::string(9000, 'w'));
       }},
      {"WrongColumns",
       [](const fs::path& f) {
         // The connection closes at the end of the lambda, before the store opens the file.
         RawDb raw(f);
         raw.Exec("CREATE TABLE prefs(name TEXT, val INT); INSERT INTO prefs VALUES('a', 1)");
       }},
      {"KeyIsNotThePrimaryKey",
       [](const fs::path& f) {
         RawDb raw(f);
         // The column names are right here and just the key constraint is absent, so comparing
         // names alone would let this table through.
         raw.Exec(
             "CREATE TABLE prefs(key TEXT, type TEXT, value); "
             "INSERT INTO prefs VALUES('UserCash', 'int', 5)");
       }},
      {"AnotherProgramsDatabase",
       [](const fs::path& f) {
         RawDb raw(f);
         // A sound SQLite file, but without a prefs table.
         raw.Exec("CREATE TABLE scores(player TEXT, points INT)");
       }},
      {"DamagedPage",
       [](const fs::path& f) {
         MakeStoreWithKeys(f, 400);
         std::string bytes = TempDir::Read(f);
         // Makes sure that there are pages beyond the one to be damaged. Page 2 is bytes 4096 to
         // 8191; page 1, with the file header and the schema, stays whole, so the damage shows up
         // only when the rows are read.
         ASSERT_GT(bytes.size(), 3u * 4096);
         // Page 2 is the table's root: scribble over it whole.
         std::fill(bytes.begin() + 4096, bytes.begin() + 2 * 4096, '\xA5');
         TempDir::Write(f, bytes);
       }},
      {"UnreadableFolderInItsPlace",
       [](const fs::path& f) {
         fs::create_directory(f);
         TempDir::Write(f / "inside.txt", "kept");
       },
       true},
  };
}

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) {
  *out << c.name;
}

// The cases are registered as Cases/StoreBrokenFileTest, which lets the plain tests below use the
// same suite name without this fixture.
class StoreBrokenFileTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(StoreBrokenFileTest, IsMovedAsideWithOneNewsLineAndTheStoreStartsEmpty) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  GetParam().make(file);
  // Taken before the open, which moves the file. A folder has no bytes of its own to compare, so
  // its inner file is checked instead.
  const std::string before = GetParam().isFolder ? "" : TempDir::Read(file);
  const std::string walBefore = TempDir::Read(file.string() + "-wal");

  auto store = Store::Open(file);
  EXPECT_FALSE(store->HasKey("UserCash"));
  EXPECT_FALSE(store->HasKey("Key1"));
  const auto aside = AsideFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  if (GetParam().isFolder) {
    EXPECT_EQ(TempDir::Read(aside[0] / "inside.txt"), "kept");
  } else {
    // A plain comparison keeps thousands of bytes out of the failure message.
    EXPECT_TRUE(TempDir::Read(aside[0]) == before) << "moved byte for byte";
  }
  if (!walBefore.empty()) {
    EXPECT_TRUE(TempDir::Read(aside[0].string() + "-wal") == walBefore) << "its WAL goes along";
  }
  const auto news = store->TakeNews();
  ASSERT_EQ(news.size(), 1u);
  // The line must name both the old path and the new one, so that a reader can find the moved
  // data.
  EXPECT_NE(news[0].find(file.string() + ":"), std::string::npos) << news[0];
  EXPECT_NE(news[0].find(aside[0].string()), std::string::npos) << news[0];

  // The new file is a working store, and no stale journal came back into it.
  store->SetInt("UserCash", 42);
  // Closes the first store, so that the value read next comes from the disk.
  store.reset();
  store = Store::Open(file);
  EXPECT_EQ(store->GetInt("UserCash", 0), 42);
  EXPECT_FALSE(store->HasKey("Key1"));
  EXPECT_TRUE(store->TakeNews().empty());
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StoreBrokenFileTest, ::testing::ValuesIn(BrokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives the UTC time some seconds from now in the form used in aside names: 15 characters, well
// within the buffer.
std::string UtcStampIn(int seconds) {
  const std::time_t when = std::time(nullptr) + seconds;
  std::tm tm{};
  gmtime_r(&when, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &tm);
  return text;
}

TEST(StoreBrokenFileTest, AnEarlierAsideFileWithTheSameTimeIsNotReplaced) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // Aside names for now and the next seconds are taken, so the store must pick another.
  std::vector<fs::path> taken;
  // Takes the names for now, one and two seconds on, so the clash still happens if the clock ticks
  // before the store opens.
  for (int s = 0; s < 3; ++s) {
    taken.push_back(file.string() + ".broken-" + UtcStampIn(s));
    TempDir::Write(taken.back(), "earlier");
  }
  TempDir::Write(file, std::string(5000, 'b'));
  auto store = Store::Open(file);
  for (const fs::path& earlier : taken)
    EXPECT_EQ(TempDir::Read(earlier), "earlier");
  auto aside = AsideFiles(dir.path());
  ASSERT_EQ(aside.size(), taken.size() + 1);
  // Drops the names made above, which leaves the one the store chose.
  std::erase_if(aside, [&](const fs::path& p) {
    return std::find(taken.begin(), taken.end(), p) != taken.end();
  });
  ASSERT_EQ(aside.size(), 1u);
  // The numbering of clashing names starts at 2.
  EXPECT_TRUE(aside[0].string().ends_with("-2")) << aside[0];
  EXPECT_EQ(TempDir::Read(aside[0]), std::string(5000, 'b'));
}

TEST(StoreBrokenFileTest, AnEmptyFileIsAFreshStoreNotABrokenOne) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // SQLite takes a file of zero bytes for a new, empty database.
  TempDir::Write(file, "");
  auto store = Store::Open(file);
  EXPECT_TRUE(store->TakeNews().empty());
  EXPECT_TRUE(AsideFiles(dir.path()).empty());
  store->SetInt("UserCash", 1);
  store.reset();
  EXPECT_EQ(Store::Open(file)->GetInt("UserCash", 0), 1);
}

TEST(StoreBrokenFileTest, BadRowsAreNamedSkippedAndLeftInTheFile) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  {
    // The columns the store expects, without its CHECK, as a hand-edited file might be.
    RawDb raw(file);
    // Two good rows and six bad ones. 1099511627776 is 2 to the power 40, too big for a 32-bit
    // int, and 1e300 is beyond the range of a float.
    raw.Exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value);"
        "INSERT INTO prefs VALUES('UserCash', 'int', 300), ('BusSpeed', 'float', 4),"
        " ('Word', 'int', 'abc'), ('Huge', 'int', 1099511627776), ('Half', 'int', 2.5),"
        " ('TooBig', 'float', 1e300), ('Nothing', 'float', NULL), ('Odd', 'string', 'x')");
  }
  auto store = Store::Open(file);
  EXPECT_EQ(store->GetInt("UserCash", 0), 300);
  EXPECT_EQ(store->GetFloat("BusSpeed", 0), 4.0f) << "an integer is a fine float";
  const std::vector<std::string> bad{"Word", "Huge", "Half", "TooBig", "Nothing", "Odd"};
  const auto news = store->TakeNews();
  ASSERT_EQ(news.size(), bad.size());
  for (const std::string& key : bad) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(store->HasKey(key));
    // The order of the lines is left open. With as many lines as bad keys and a line found for
    // each key, none is named twice.
    const bool named = std::any_of(news.begin(), news.end(), [&](const std::string& line) {
      return line.starts_with(file.string() + ": key \"" + key + "\"");
    });
    EXPECT_TRUE(named);
  }
  EXPECT_TRUE(AsideFiles(dir.path()).empty());

  store->SetInt("Word", 8);  // a set replaces a bad row
  store.reset();
  RawDb raw(file);
  // Still eight rows: Word was replaced in place and the other five bad rows were left alone.
  EXPECT_EQ(raw.QueryOne("SELECT count(*) FROM prefs"), "8");
  EXPECT_EQ(raw.QueryOne("SELECT value FROM prefs WHERE key = 'Word'"), "8");
  EXPECT_EQ(raw.QueryOne("SELECT value FROM prefs WHERE key = 'Huge'"), "1099511627776");
}

}  // namespace
}  // namespace busline
