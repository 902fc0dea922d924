#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <thread>

#include "RawDb.h"
#include "TempDir.h"
#include "platform/store/Store.h"

// A child process sets keys in a loop and tells the parent, through a pipe, what it set and
// when; the parent kills it with SIGKILL at a random moment, then checks the store's promise on
// the file: readable, no change to a rarely written key older than 0.1 s lost, no change at all
// older than 0.5 s lost. Each cycle goes on with the file the previous kill left.

namespace busline {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::TempDir;

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kColdPromiseNs = 100 * kMs;
constexpr std::int64_t kAnyPromiseNs = 500 * kMs;
constexpr int kValuesPerCycle = 100'000;  // hot values rise across cycles, exact as floats

enum Kind : std::int32_t { kReady, kHot, kCold };

struct Report {
  std::int32_t kind;   // Kind
  std::int32_t value;  // hot: the value set; cold: the key's number
  std::int64_t atNs;   // monotonic, just after the set returned
};

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string ColdKey(int cycle, int n) {
  return "Cold" + std::to_string(cycle) + "_" + std::to_string(n);
}

void Send(int fd, Report report) {
  if (write(fd, &report, sizeof report) != sizeof report) _exit(3);
}

[[noreturn]] void RunChild(const fs::path& file, int cycle, bool withColdKeys, int fd) {
  auto store = Store::Open(file);
  Send(fd, {kReady, 0, NowNs()});
  const int base = cycle * kValuesPerCycle;
  for (int i = 0, n = 0;; ++i) {
    store->SetInt("HotInt", base + i);
    store->SetFloat("HotFloat", static_cast<float>(base + i));
    Send(fd, {kHot, base + i, NowNs()});
    if (withColdKeys && i % 8 == 0) {
      store->SetInt(ColdKey(cycle, n), n);
      Send(fd, {kCold, n, NowNs()});
      ++n;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Appends whole reports read from fd until `untilNs` (or end of file when untilNs is 0).
void Collect(int fd, std::int64_t untilNs, std::string* pending, std::vector<Report>* reports) {
  char buffer[4096];
  for (;;) {
    int waitMs = -1;
    if (untilNs != 0) {
      const std::int64_t left = untilNs - NowNs();
      if (left <= 0) return;
      waitMs = static_cast<int>((left + kMs - 1) / kMs);
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) continue;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return;
    pending->append(buffer, static_cast<size_t>(got));
    while (pending->size() >= sizeof(Report)) {
      Report r;
      std::memcpy(&r, pending->data(), sizeof r);
      reports->push_back(r);
      pending->erase(0, sizeof r);
    }
  }
}

struct KillPlan {
  const char* name;
  int cycles;
  int minDelayMs;  // kill this long after the fork, at the least
  int maxDelayMs;
  unsigned seed;
};

void PrintTo(const KillPlan& plan, std::ostream* out) {
  *out << plan.name;
}

class StoreKillTest : public ::testing::TestWithParam<KillPlan> {
 protected:
  void RunCycle(int cycle, int delayMs);
  void Verify(int cycle, std::int64_t killNs, const std::vector<Report>& reports);

  TempDir dir_;
  fs::path file_ = dir_ / "prefs.db";
  std::map<std::string, int> durable_;  // cold keys whose set the promise covers
  int hotFloor_ = -1;                   // hot value the file is known to hold
};

void StoreKillTest::RunCycle(int cycle, int delayMs) {
  const bool withColdKeys = cycle % 2 == 0;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::int64_t forkNs = NowNs();
  // The parent has no store open here, so the child starts with no thread half-copied.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    RunChild(file_, cycle, withColdKeys, fds[1]);
  }
  close(fds[1]);
  std::vector<Report> reports;
  std::string pending;
  Collect(fds[0], forkNs + delayMs * kMs, &pending, &reports);
  const std::int64_t killNs = NowNs();
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  Collect(fds[0], 0, &pending, &reports);
  close(fds[0]);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child stopped by itself, status " << status;
  Verify(cycle, killNs, reports);
}

void StoreKillTest::Verify(int cycle, std::int64_t killNs, const std::vector<Report>& reports) {
  if (!fs::exists(file_)) {
    ASSERT_TRUE(reports.empty()) << "the child reported sets but left no file";
    return;
  }
  {
    RawDb raw(file_);
    EXPECT_EQ(raw.QueryOne("PRAGMA integrity_check"), "ok");
  }
  auto store = Store::Open(file_);
  const auto news = store->TakeNews();
  EXPECT_TRUE(news.empty()) << "the file must stay readable: " << ::testing::PrintToString(news);

  int required = hotFloor_;
  int lastSet = cycle * kValuesPerCycle;  // the child may have set this before its first report
  for (const Report& r : reports) {
    if (r.kind == kHot) {
      lastSet = r.value + 1;  // a set after this one may have been cut off before its report
      if (r.atNs <= killNs - kAnyPromiseNs) required = std::max(required, r.value);
    }
    if (r.kind == kCold && r.atNs <= killNs - kColdPromiseNs) {
      durable_[ColdKey(cycle, r.value)] = r.value;
    }
  }
  const int hotInt = store->GetInt("HotInt", -1);
  const int hotFloat = static_cast<int>(store->GetFloat("HotFloat", -1));
  for (int got : {hotInt, hotFloat}) {
    EXPECT_GE(got, required) << "a hot change older than 0.5 s was lost";
    EXPECT_LE(got, std::max(lastSet, hotFloor_)) << "a value never set";
  }
  hotFloor_ = std::min(hotInt, hotFloat);

  int lost = 0;
  for (const auto& [key, value] : durable_) {
    if (store->GetInt(key, -1) != value && ++lost <= 3) {
      ADD_FAILURE() << key << " = " << value << " was set over 0.1 s before the kill but is "
                    << store->GetInt(key, -1);
    }
  }
  EXPECT_EQ(lost, 0);
}

TEST_P(StoreKillTest, KeepsItsPromiseAcrossKills) {
  const KillPlan& plan = GetParam();
  std::mt19937 random(plan.seed);
  std::uniform_int_distribution<int> delay(plan.minDelayMs, plan.maxDelayMs);
  for (int cycle = 0; cycle < plan.cycles && !HasFatalFailure(); ++cycle) {
    const int delayMs = delay(random);
    SCOPED_TRACE("cycle " + std::to_string(cycle) + ", killed " + std::to_string(delayMs) +
                 " ms after the fork");
    RunCycle(cycle, delayMs);
  }
}

// Early kills land during the open and the first commits; later ones outlive the 0.5 s window
// so that hot keys saved by their batch alone (odd cycles set no cold key) are checked too.
INSTANTIATE_TEST_SUITE_P(Plans, StoreKillTest,
                         ::testing::Values(KillPlan{"EarlyInTheRun", 12, 0, 300, 11},
                                           KillPlan{"LaterInTheRun", 12, 550, 950, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace busline
