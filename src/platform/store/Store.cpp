#include "platform/store/Store.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <system_error>

#include "platform/store/StoreDatabase.h"

namespace busline {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr std::int64_t kHotWindowNs =
    std::chrono::duration_cast<std::chrono::nanoseconds>(Store::kHotWindow).count();

// Monotonic time for telling hot keys apart. The coarse clock (a few ms) is plenty for a 0.5 s
// window and costs a fraction of a precise read on the set path.
std::int64_t SteadyCoarseNs() {
#if defined(CLOCK_MONOTONIC_COARSE)
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
#else
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
#endif
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &tm);
  return text;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  return fs::path(file.string() + std::string(suffix));
}

// What Store::Open found in the file.
struct Opened {
  std::unique_ptr<StoreDatabase> db;     // null when the file cannot be written now
  std::vector<StoreDatabase::Row> rows;  // every readable key
  std::vector<std::string> news;         // what the player's log should hear of it
  bool saveFailing = false;              // saving starts in the failing state
  bool cannotSave = false;               // the file holds what could not be read: never write to it
  bool unread = false;                   // another program holds the file locked: read it later
};

bool Load(StoreDatabase& db, Opened* opened, StoreDatabase::Failure* failure) {
  std::vector<StoreDatabase::Row> rows;
  std::vector<std::string> badRows;
  if (!db.Load(&rows, &badRows, failure)) return false;
  opened->rows = std::move(rows);
  opened->news.insert(opened->news.end(), badRows.begin(), badRows.end());
  return true;
}

// The file cannot be read: keep it, byte for byte, beside the new one.
// Another program holds the file: it is left as it is, and read and saved once it is free.
void WaitForLock(const fs::path& file, const std::string& reason, Opened* opened) {
  opened->news.push_back(file.string() + ": locked by another program (" + reason +
                         "); starting on defaults, changes are kept in memory, and the file is "
                         "read and saved once it is free");
  opened->saveFailing = true;
  opened->unread = true;
}

void MoveAsideAndStartFresh(const fs::path& file, const std::string& reason,
                            std::chrono::milliseconds busyTimeout, Opened* opened) {
  std::error_code ec;
  const std::string stamped = file.string() + ".broken-" + UtcStamp();
  fs::path aside = stamped;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(WithSuffix(aside, "-wal"), ec); ++n) {
    aside = stamped + "-" + std::to_string(n);
  }
  fs::rename(file, aside, ec);
  if (ec) {
    opened->news.push_back(file.string() + ": not a readable store (" + reason +
                           "), and it cannot be moved aside to " + aside.string() + " (" +
                           ec.message() +
                           "); starting with no stored settings, none of them saved");
    opened->cannotSave = true;
    return;
  }
  // A journal left beside the new file would be replayed into it: it goes with its database.
  for (const char* journal : {"-wal", "-journal"}) {
    const fs::path from = WithSuffix(file, journal);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, WithSuffix(aside, journal), ec);
    if (ec) fs::remove(from, ec);
  }
  fs::remove(WithSuffix(file, "-shm"), ec);
  opened->news.push_back(file.string() + ": not a readable store (" + reason +
                         "); moved aside to " + aside.string() +
                         "; starting with no stored settings");

  StoreDatabase::Failure failure;
  opened->db = StoreDatabase::Open(file, false, busyTimeout, &failure);
  if (!opened->db) {
    opened->news.push_back(file.string() + ": cannot be created (" + failure.reason +
                           "); changes are kept in memory and saving is retried");
    opened->saveFailing = true;
  }
}

Opened OpenFile(const fs::path& file, std::chrono::milliseconds busyTimeout) {
  Opened opened;
  StoreDatabase::Failure failure;
  opened.db = StoreDatabase::Open(file, false, busyTimeout, &failure);
  if (opened.db && Load(*opened.db, &opened, &failure)) return opened;
  opened.db.reset();
  if (failure.fault == StoreDatabase::Fault::kBusy) {
    WaitForLock(file, failure.reason, &opened);
    return opened;
  }

  if (failure.fault == StoreDatabase::Fault::kAccess) {
    // Perhaps a sound file that cannot be written just now: use what it holds, save later.
    StoreDatabase::Failure readFailure;
    const auto readOnly = StoreDatabase::Open(file, true, busyTimeout, &readFailure);
    if (readOnly && Load(*readOnly, &opened, &readFailure)) {
      opened.news.push_back(file.string() + ": cannot be written (" + failure.reason +
                            "); changes are kept in memory and saving is retried");
      opened.saveFailing = true;
      return opened;
    }
    std::error_code ec;
    if (readFailure.fault == StoreDatabase::Fault::kAccess && !fs::exists(file, ec) && !ec) {
      opened.news.push_back(file.string() + ": cannot be created (" + failure.reason +
                            "); changes are kept in memory and saving is retried");
      opened.saveFailing = true;
      return opened;
    }
    if (readFailure.fault == StoreDatabase::Fault::kBusy) {
      WaitForLock(file, readFailure.reason, &opened);
      return opened;
    }
    if (readFailure.fault == StoreDatabase::Fault::kContent) failure = readFailure;
  }
  MoveAsideAndStartFresh(file, failure.reason, busyTimeout, &opened);
  return opened;
}

}  // namespace

Store::Store(std::filesystem::path file, Now now, std::chrono::milliseconds busyTimeout)
    : file_(std::move(file)), now_(std::move(now)), busyTimeout_(busyTimeout) {}

std::int64_t Store::SetTimeNs() const {
  if (!now_) return SteadyCoarseNs();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now_().time_since_epoch()).count();
}

Clock::time_point Store::HotNow() const {
  return now_ ? now_() : Clock::now();
}

std::unique_ptr<Store> Store::Open(const std::filesystem::path& file, Now now,
                                   std::chrono::milliseconds busyTimeout) {
  std::unique_ptr<Store> store(new Store(file, std::move(now), busyTimeout));
  // A folder that cannot be made shows up as a file that cannot be opened.
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

  Opened opened = OpenFile(file, busyTimeout);
  for (StoreDatabase::Row& row : opened.rows) {
    store->values_.insert_or_assign(std::move(row.key), Entry{row.value});
  }
  store->dirty_.reserve(2 * store->values_.size());
  store->news_ = std::move(opened.news);
  if (!opened.cannotSave) {
    store->StartWriter(std::move(opened.db), opened.saveFailing, opened.unread);
  }
  return store;
}

std::unique_ptr<Store> Store::OpenInMemory() {
  return std::unique_ptr<Store>(new Store({}, {}, kBusyTimeout));
}

Store::~Store() {
  if (!hasWriter_) return;
  FlushAndWait();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  checkpointWake_.notify_one();
  checkpointer_.join();
  wake_.notify_one();
  writer_.join();
}

int Store::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end() || it->second.value.type != StoreValue::Type::kInt) return defaultValue;
  return it->second.value.intValue;
}

float Store::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end() || it->second.value.type != StoreValue::Type::kFloat) {
    return defaultValue;
  }
  return it->second.value.floatValue;
}

void Store::SetInt(std::string_view key, int value) {
  Set(key, StoreValue::Int(value));
}

void Store::SetFloat(std::string_view key, float value) {
  Set(key, StoreValue::Float(value));
}

bool Store::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void Store::Set(std::string_view key, StoreValue value) {
  const std::int64_t now = SetTimeNs();
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    const bool isNew = it == values_.end();
    if (isNew) {
      it = values_.try_emplace(std::string(key)).first;
      // Room for every key at once, so that marking an existing key dirty never allocates.
      if (dirty_.capacity() < values_.size()) dirty_.reserve(2 * values_.size());
    }
    Entry& entry = it->second;
    const bool hot = entry.setThisRun && now - entry.lastSetNs < kHotWindowNs;
    entry.setThisRun = true;
    entry.lastSetNs = now;
    // Not dirty means the file (or the batch being committed) already holds this value.
    if (!isNew && entry.value.SameAs(value)) return;
    entry.value = value;
    if (!hasWriter_) return;
    if (!entry.dirty) {
      entry.dirty = true;
      dirty_.push_back(&*it);
    }
    if (!hot) {
      wake = !urgent_;
      urgent_ = true;
    } else if (!hotPending_) {
      hotPending_ = true;
      hotDeadline_ = HotNow() + kHotBatchInterval;
      wake = true;
    }
  }
  if (wake) wake_.notify_one();
}

void Store::Flush() {
  if (!hasWriter_) return;
  {
    std::lock_guard lock(mutex_);
    flushRequested_ = true;
  }
  wake_.notify_one();
}

bool Store::FlushAndWait(std::chrono::milliseconds timeout) {
  if (!hasWriter_) return file_.empty();
  const auto deadline = Clock::now() + timeout;
  std::unique_lock lock(mutex_);
  // Every batch taken from now on holds every change made so far.
  std::uint64_t needed = 0;
  if (!dirty_.empty()) {
    needed = takenSeq_ + 1;
  } else if (committedSeq_ < takenSeq_) {
    needed = takenSeq_;
  } else {
    return true;
  }
  flushRequested_ = true;
  wake_.notify_one();
  return done_.wait_until(lock, deadline, [&] { return committedSeq_ >= needed; });
}

std::vector<std::string> Store::TakeNews() {
  std::vector<std::string> news;
  std::lock_guard lock(mutex_);
  news.swap(news_);
  return news;
}

void Store::StartWriter(std::unique_ptr<StoreDatabase> db, bool saveFailing, bool unread) {
  db_ = std::move(db);
  unread_ = unread;
  failing_ = saveFailing;
  retryAt_ = Clock::now();
  hasWriter_ = true;
  writer_ = std::thread([this] { WriterLoop(); });
  checkpointer_ = std::thread([this] { CheckpointLoop(); });
}

void Store::WriterLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    WaitForWork(lock);
    if (stop_) break;
    TakeBatch();
    lock.unlock();
    std::string reason;
    std::vector<std::string> nanKeys;
    const bool committed = CommitBatch(&reason, &nanKeys);
    lock.lock();
    FinishBatch(committed, reason, nanKeys);
    if (committed && !checkpointDue_) {
      checkpointDue_ = true;
      checkpointWake_.notify_one();
    }
  }
  lock.unlock();
  db_.reset();  // closing checkpoints the WAL: on this thread too
}

bool Store::WorkIsDue() {
  if (stop_) return true;
  if (dirty_.empty() && !unread_) {
    flushRequested_ = false;
    return false;
  }
  if (flushRequested_) return true;
  if (failing_) return Clock::now() >= retryAt_;
  return urgent_ || (hotPending_ && HotNow() >= hotDeadline_);
}

void Store::WaitForWork(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    if (WorkIsDue()) return;
    if (failing_ && (!dirty_.empty() || unread_)) {
      wake_.wait_until(lock, retryAt_);
    } else if (hotPending_) {
      // On the store's own clock, which a test may hold still: look again at least this often.
      wake_.wait_for(lock, std::min<Clock::duration>(hotDeadline_ - HotNow(), kHotBatchInterval));
    } else {
      wake_.wait(lock);
    }
  }
}

void Store::TakeBatch() {
  batch_.clear();
  for (Node* node : dirty_) {
    node->second.dirty = false;
    batch_.push_back({node, node->second.value});
  }
  dirty_.clear();
  urgent_ = false;
  hotPending_ = false;
  flushRequested_ = false;
  ++takenSeq_;
}

bool Store::CommitBatch(std::string* reason, std::vector<std::string>* nanKeys) {
  if (!db_) {
    StoreDatabase::Failure failure;
    db_ = StoreDatabase::Open(file_, false, busyTimeout_, &failure);
    if (!db_) {
      *reason = failure.reason;
      return false;
    }
    if (unread_) {
      if (!ReadLockedFile(reason)) {
        db_.reset();
        return false;
      }
    } else {
      // The file was out of reach and may be another one now: it gets every key.
      MarkAllDirty();
    }
  }
  std::vector<StoreDatabase::Change> changes;
  changes.reserve(batch_.size());
  for (const Pending& pending : batch_) {
    if (pending.value.type == StoreValue::Type::kFloat && std::isnan(pending.value.floatValue)) {
      nanKeys->push_back(pending.node->first);
      continue;
    }
    changes.push_back({&pending.node->first, pending.value});
  }
  if (!db_->Commit(changes, reason)) {
    // A fresh connection on the retry recovers from whatever state the failure left.
    db_.reset();
    return false;
  }
  return true;
}

void Store::FinishBatch(bool committed, const std::string& reason,
                        const std::vector<std::string>& nanKeys) {
  for (const std::string& key : nanKeys) {
    if (nanReported_.insert(key).second) {
      news_.push_back(file_.string() + ": key \"" + key +
                      "\": NaN cannot be stored; the file keeps its previous value");
    }
  }
  if (committed) {
    committedSeq_ = takenSeq_;
    if (failing_) {
      news_.push_back(file_.string() + ": saving works again" +
                      (failedAttempts_ > 0
                           ? " after " + std::to_string(failedAttempts_) + " failed attempts"
                           : std::string()));
    }
    failing_ = false;
    failedAttempts_ = 0;
    retryDelay_ = kRetryFirst;
    done_.notify_all();
    return;
  }
  for (const Pending& pending : batch_) {
    Entry& entry = pending.node->second;
    if (!entry.dirty) {
      entry.dirty = true;
      dirty_.push_back(pending.node);
    }
  }
  if (!failing_) {
    news_.push_back(file_.string() + ": saving failed (" + reason +
                    "); every change is kept in memory and saving is retried");
  }
  failing_ = true;
  ++failedAttempts_;
  retryAt_ = Clock::now() + retryDelay_;
  retryDelay_ = std::min(retryDelay_ * 2, kRetryMax);
}

void Store::MarkAllDirty() {
  std::lock_guard lock(mutex_);
  for (Node& node : values_) {
    if (!node.second.dirty) {
      node.second.dirty = true;
      dirty_.push_back(&node);
    }
  }
  if (!dirty_.empty()) urgent_ = true;
}

void Store::CheckpointLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    checkpointWake_.wait(lock, [this] { return stop_ || checkpointDue_; });
    if (stop_) break;
    const auto next = Clock::now() + kCheckpointInterval;
    lock.unlock();
    Checkpoint();
    lock.lock();
    checkpointDue_ = false;
    // Each checkpoint's fsyncs compete with the writer's writes for the disk: not too often.
    checkpointWake_.wait_until(lock, next, [this] { return stop_; });
  }
  lock.unlock();
  checkpointDb_.reset();  // before the writer's connection, whose close copies what is left
}

void Store::Checkpoint() {
  if (!checkpointDb_) {
    StoreDatabase::Failure failure;  // a file out of reach now is tried at the next one
    checkpointDb_ = StoreDatabase::Open(file_, false, busyTimeout_, &failure);
    if (!checkpointDb_) return;
  }
  checkpointDb_->Checkpoint();
}

// The file's keys join this run's, which win: they are newer.
bool Store::ReadLockedFile(std::string* reason) {
  std::vector<StoreDatabase::Row> rows;
  std::vector<std::string> badRows;
  StoreDatabase::Failure failure;
  if (!db_->Load(&rows, &badRows, &failure)) {
    *reason = failure.reason;
    return false;
  }
  std::lock_guard lock(mutex_);
  for (StoreDatabase::Row& row : rows)
    values_.try_emplace(std::move(row.key), Entry{row.value});
  if (dirty_.capacity() < values_.size()) dirty_.reserve(2 * values_.size());
  news_.insert(news_.end(), badRows.begin(), badRows.end());
  news_.push_back(file_.string() + ": free again; read " + std::to_string(rows.size()) +
                  " stored settings");
  unread_ = false;
  return true;
}

}  // namespace busline
