// A set must stay a memory write: compare it with committing each set to SQLite with the store's
// own settings (WAL, synchronous=NORMAL), and time the writer's commit of a typical batch.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/Store.h"

namespace busline {
namespace {

namespace fs = std::filesystem;

// A store file in a fresh temporary folder, on the same disk as the system's temp folder.
struct BenchFile {
  BenchFile() {
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("busline-bench-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir);
  }
  ~BenchFile() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path file() const { return dir / "prefs.db"; }
  fs::path dir;
};

// Consecutive values always differ, so no set is skipped as unchanged.
float ValueFor(std::int64_t i) {
  return static_cast<float>(i & 0xFFFFF);
}

void BM_StoreSetFloatHotKey(benchmark::State& state) {
  BenchFile bench;
  auto store = Store::Open(bench.file());
  std::int64_t i = 0;
  for (auto _ : state)
    store->SetFloat("BusSpeed", ValueFor(i++));
}
BENCHMARK(BM_StoreSetFloatHotKey);

void BM_StoreSetIntHotKey(benchmark::State& state) {
  BenchFile bench;
  auto store = Store::Open(bench.file());
  int i = 0;
  for (auto _ : state)
    store->SetInt("ImageName", i++);
}
BENCHMARK(BM_StoreSetIntHotKey);

void BM_StoreGetFloat(benchmark::State& state) {
  BenchFile bench;
  auto store = Store::Open(bench.file());
  store->SetFloat("BusSpeed", 3.5f);
  for (auto _ : state)
    benchmark::DoNotOptimize(store->GetFloat("BusSpeed", 0));
}
BENCHMARK(BM_StoreGetFloat);

// What a set would cost if it were a commit: one upsert transaction, the store's settings.
void BM_SqliteCommitPerSet(benchmark::State& state) {
  BenchFile bench;
  {
    // The store creates the file and the table, so the schema is the store's own.
    auto store = Store::Open(bench.file());
  }
  sqlite3* db = nullptr;
  sqlite3_open(bench.file().c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO prefs(key, type, value) VALUES('BusSpeed', 'float', ?1)"
                     " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                     -1, &upsert, nullptr);
  std::int64_t i = 0;
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_double(upsert, 1, ValueFor(i++));
    if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_reset(upsert);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
    }
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_SqliteCommitPerSet)->UseRealTime();

// 20 changed keys handed to the writer and committed, from the set to "on disk".
void BM_WriterCommits20ChangedKeys(benchmark::State& state) {
  BenchFile bench;
  auto store = Store::Open(bench.file());
  std::vector<std::string> keys;
  for (int k = 0; k < 20; ++k)
    keys.push_back("Key" + std::to_string(k));
  int i = 0;
  for (auto _ : state) {
    ++i;
    for (const std::string& key : keys)
      store->SetInt(key, i);
    if (!store->FlushAndWait()) state.SkipWithError("commit did not finish");
  }
}
BENCHMARK(BM_WriterCommits20ChangedKeys)->UseRealTime();

}  // namespace
}  // namespace busline
