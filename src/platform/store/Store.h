#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/store/StoreValue.h"

namespace busline {

class StoreDatabase;

// The game's stored settings: 32-bit ints and floats by key (exact, case-sensitive text). Values
// live in memory; a writer thread of the store's own saves changed keys to one SQLite file.
//
// The file (WAL, synchronous=NORMAL) holds one table that the stock sqlite3 tool shows as it is:
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,
//                      type TEXT NOT NULL CHECK(type IN ('int','float')),
//                      value NOT NULL)   -- an INTEGER for 'int', a REAL for 'float'
//
// Saving. A key set again within kHotWindow of its previous set is hot (joystick axes, speed):
// hot changes wait at most kHotBatchInterval and are committed together. Any other set (coins,
// unlocks) wakes the writer at once, so it is on disk within a commit's time. Each commit is one
// transaction upserting the changed keys, off the calling thread. A cold set never queues behind
// a hot batch: it is taken, with whatever is dirty, by the very next commit.
// The promise: a SIGKILL at any moment loses no change to a rarely written key made more than
// 0.1 s before it and no change at all made more than 0.5 s before it (while commits succeed),
// and leaves a readable file. What it rests on: the OS running the writer thread soon after a
// set wakes it; a cold set waits at most for the commit in flight and then its own. A commit
// waits on no fsync (a SIGKILL cannot take what reached the OS) and no checkpoint: after a
// commit a checkpointer, on a thread and connection of its own, syncs the WAL and copies it into
// the file without waiting on any lock, at most once per kCheckpointInterval, so a power cut
// loses at most the commits of about that long.
//
// Faults. A commit that fails (disk full, I/O error, read-only file) is retried, every change is
// kept in memory meanwhile, and news says so once and again once saving works. A float NaN
// cannot be stored: it is kept in memory only and the file keeps the key's previous value.
//
// Threads: every operation may be called from any thread; the game calls them from its frame
// loop. No operation but FlushAndWait and the destructor waits on the disk.
class Store {
 public:
  // A key set again within this time of its previous set is hot.
  static constexpr std::chrono::milliseconds kHotWindow{500};
  // Longest a hot change waits before its commit; half the window, so that it is on disk well
  // within 0.5 s of its set, commit included.
  static constexpr std::chrono::milliseconds kHotBatchInterval{250};
  // First wait before retrying a failed commit; doubles each failure up to kRetryMax.
  static constexpr std::chrono::milliseconds kRetryFirst{50};
  static constexpr std::chrono::milliseconds kRetryMax{5000};
  // Longest a connection waits on another's lock before it gives up for now: long enough to
  // outlast another program's quick look, short enough not to hang a start.
  static constexpr std::chrono::milliseconds kBusyTimeout{2000};
  // Least time between the starts of two checkpoints: how much a power cut may lose, about.
  static constexpr std::chrono::milliseconds kCheckpointInterval{1000};

  // Opens (creating when missing, with its folder) the SQLite file and loads every key. Never
  // fails for a bad file: a file that cannot be opened or read (not a database, damaged, another
  // schema, unreadable) is renamed aside to "<file>.broken-<UTC time>" (e.g.
  // "prefs.db.broken-20261222T231500", with "-2", "-3"... when taken; its -wal goes along) and
  // the store starts empty, said in exactly one news line naming both paths. A readable file is
  // never rewritten wholesale; a row that does not fit its type is left in it, skipped and named
  // in the news. A readable file that cannot be written is used, and saving is retried. A file
  // that can be neither read nor moved aside is left alone: the store keeps this run's changes
  // in memory only.
  //
  // A lock is not damage: a file that another program holds locked past `busyTimeout` is left
  // where it is, untouched. The store starts on what it could read (nothing: readers get their
  // defaults), keeps this run's sets in memory, and retries as a failing commit does; once the
  // lock is gone it reads the file, keeps every key this run has not set, and then saves.
  //
  // `now`: the clock that the hot window and a hot batch's wait are measured on; empty, the
  // steady clock. A test steps its own to put sets a known time apart.
  using Now = std::function<std::chrono::steady_clock::time_point()>;
  static std::unique_ptr<Store> Open(const std::filesystem::path& file, Now now = {},
                                     std::chrono::milliseconds busyTimeout = kBusyTimeout);
  // No file and no writer: for tests of game code. Flush does nothing, FlushAndWait is true.
  static std::unique_ptr<Store> OpenInMemory();
  // Flushes and waits as FlushAndWait() does, then stops the writer. Must not run while another
  // thread still calls the store.
  ~Store();

  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // The stored int; defaultValue when the key is absent or holds a float.
  int GetInt(std::string_view key, int defaultValue) const;
  // The stored float; defaultValue when the key is absent or holds an int.
  float GetFloat(std::string_view key, float defaultValue) const;
  // Memory writes only; they never wait on the disk and allocate only for a new key. A set may
  // change a key's type. Setting the value a key already holds saves nothing.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  // Whether the key holds a value of either type. For tools and tests; the game never asks.
  bool HasKey(std::string_view key) const;

  // Hands every change to the writer now, without waiting (a scene switch). Also retries a
  // failing commit at once.
  void Flush();
  // Hands every change to the writer and waits until it is on disk (going to the background,
  // quitting). True when every change made before the call is on disk; false at the timeout,
  // or at once when this store cannot save at all.
  bool FlushAndWait(std::chrono::milliseconds timeout = std::chrono::seconds(2));

  // The store's news since the last call, oldest first: a failed commit, recovery, a broken or
  // unreadable file moved aside, bad rows, a NaN not stored. Lines name the file. For the main
  // thread's log; call once a frame.
  std::vector<std::string> TakeNews();

  // The file given to Open; empty for an in-memory store.
  const std::filesystem::path& file() const { return file_; }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept {
      return std::hash<std::string_view>{}(key);
    }
  };
  struct Entry {
    StoreValue value;            // current value
    bool dirty = false;          // changed since the writer last took it
    bool setThisRun = false;     // set since Open (a loaded key's first set is never hot)
    std::int64_t lastSetNs = 0;  // monotonic time of the last set, when setThisRun
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;
  using Node = Map::value_type;  // never erased, so a Node* stays valid for the store's life
  struct Pending {
    Node* node;        // key taken by the writer
    StoreValue value;  // its value when taken
  };

  Store(std::filesystem::path file, Now now, std::chrono::milliseconds busyTimeout);
  std::int64_t SetTimeNs() const;                        // on `now_`, in nanoseconds
  std::chrono::steady_clock::time_point HotNow() const;  // on `now_`
  void Set(std::string_view key, StoreValue value);
  void StartWriter(std::unique_ptr<StoreDatabase> db, bool saveFailing, bool unread);
  void WriterLoop();
  bool WorkIsDue();
  void WaitForWork(std::unique_lock<std::mutex>& lock);
  void TakeBatch();
  bool CommitBatch(std::string* reason, std::vector<std::string>* nanKeys);
  void FinishBatch(bool committed, const std::string& reason,
                   const std::vector<std::string>& nanKeys);
  void MarkAllDirty();
  bool ReadLockedFile(std::string* reason);
  void CheckpointLoop();
  void Checkpoint();

  const std::filesystem::path file_;             // empty for an in-memory store
  const Now now_;                                // empty: the steady clock
  const std::chrono::milliseconds busyTimeout_;  // wait on another connection's lock
  bool hasWriter_ = false;  // false for an in-memory store or one that cannot save

  // Guarded by mutex_.
  mutable std::mutex mutex_;
  Map values_;                // every key, loaded or set
  std::vector<Node*> dirty_;  // keys with dirty set, in order of first change
  bool urgent_ = false;       // a cold key is dirty: commit now
  bool hotPending_ = false;   // a hot key is dirty: commit by hotDeadline_
  std::chrono::steady_clock::time_point hotDeadline_;  // when hotPending_
  bool flushRequested_ = false;  // Flush or FlushAndWait asked for a commit now
  bool stop_ = false;            // the destructor asks the writer and checkpointer to end
  bool checkpointDue_ = false;   // a commit since the checkpointer last started
  bool failing_ = false;         // the last commit (or opening the file) failed
  int failedAttempts_ = 0;       // commits failed since saving last worked
  std::chrono::milliseconds retryDelay_ = kRetryFirst;  // wait after the next failure
  std::chrono::steady_clock::time_point retryAt_;       // next attempt, when failing_
  std::uint64_t takenSeq_ = 0;                          // batches taken by the writer
  std::uint64_t committedSeq_ = 0;                      // last batch committed
  std::vector<std::string> news_;                       // for TakeNews
  std::condition_variable wake_;                        // the writer waits here for work
  std::condition_variable done_;                        // FlushAndWait waits here for commits
  std::condition_variable checkpointWake_;              // the checkpointer waits here

  // Writer thread only.
  std::unique_ptr<StoreDatabase> db_;            // null while the file cannot be opened
  bool unread_ = false;                          // the file was locked at Open: read it first
  std::vector<Pending> batch_;                   // taken, being committed
  std::unordered_set<std::string> nanReported_;  // keys whose NaN the news told already
  std::thread writer_;                           // runs WriterLoop; joined by the destructor

  // Checkpointer thread only.
  std::unique_ptr<StoreDatabase> checkpointDb_;  // its own connection; null until first needed
  std::thread checkpointer_;                     // runs CheckpointLoop; joined by the destructor
};

}  // namespace busline
