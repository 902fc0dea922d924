#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/store/StoreValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace busline {

// One SQLite connection to a store file, set up the way the store needs it: WAL,
// synchronous=NORMAL (a commit reaches the OS, a checkpoint syncs), no automatic checkpoint (the
// owner checkpoints), and the prefs table checked
// or created. Internal to platform/store: Store opens and loads it, then hands it to its writer
// thread. Not shared between threads at once.
//
// Schema (one table, plain enough for the stock sqlite3 tool):
//   CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,
//                      type TEXT NOT NULL CHECK(type IN ('int','float')),
//                      value NOT NULL)
// where value is an INTEGER for 'int' and a REAL for 'float'.
class StoreDatabase {
 public:
  // Why a file could not be used.
  enum class Fault {
    kNone,
    kContent,  // not a database, damaged, or not a store (another schema): move it aside
    kAccess,   // cannot be reached now (permissions, I/O, disk full): the file may be fine
    kBusy,     // another connection holds a lock on it: the file is very likely fine
  };

  // What went wrong, for the news line.
  struct Failure {
    Fault fault = Fault::kNone;  // kind of fault
    std::string reason;          // SQLite's words, e.g. "file is not a database"
  };

  struct Row {
    std::string key;   // exact key text
    StoreValue value;  // typed value
  };

  struct Change {
    const std::string* key;  // key text; must outlive the Commit call
    StoreValue value;        // value to store; a float must not be NaN (REAL cannot hold it)
  };

  // Opens `file`, creating it (and the table, in an empty database) unless readOnly. Returns null
  // and fills *failure when the file cannot be used. A lock held by another connection is waited
  // on for up to `busyTimeout`.
  static std::unique_ptr<StoreDatabase> Open(const std::filesystem::path& file, bool readOnly,
                                             std::chrono::milliseconds busyTimeout,
                                             Failure* failure);
  ~StoreDatabase();  // closes; SQLite checkpoints the WAL into the file when it can

  StoreDatabase(const StoreDatabase&) = delete;
  StoreDatabase& operator=(const StoreDatabase&) = delete;

  // Reads every row. A row whose value does not fit its type is left out (and left in the file)
  // and described, with the file and key, in *badRows. False with *failure when the table cannot
  // be read; *rows is then incomplete.
  bool Load(std::vector<Row>* rows, std::vector<std::string>* badRows, Failure* failure);

  // Upserts the changes in one transaction. False with *reason when nothing was committed. Must
  // not be called on a read-only connection.
  bool Commit(std::span<const Change> changes, std::string* reason);

  // Syncs the WAL and copies into the database file what it holds, without waiting on any other
  // connection: commits go on meanwhile. The WAL starts afresh at a commit after one that copied
  // it all.
  void Checkpoint();

 private:
  StoreDatabase(sqlite3* db, std::filesystem::path file);
  bool CheckSchema(Failure* failure);
  bool Execute(const char* sql, std::string* reason);
  std::string Reason(int rc) const;

  sqlite3* db_;                       // open connection, never null
  std::filesystem::path file_;        // for messages
  bool hasTable_ = false;             // false for an empty database opened read-only
  sqlite3_stmt* upsert_ = nullptr;    // prepared upsert; null when read-only
  sqlite3_stmt* begin_ = nullptr;     // BEGIN IMMEDIATE
  sqlite3_stmt* commit_ = nullptr;    // COMMIT
  sqlite3_stmt* rollback_ = nullptr;  // ROLLBACK
};

}  // namespace busline
