#include "platform/store/StoreDatabase.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <utility>

namespace busline {
namespace {

// `value` has no declared type, so SQLite keeps an integer or a real just as it was bound.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK(type IN ('int','float')),"
    " value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

// Steps to the next row; true while there is one. After a failed prepare it stops at once,
// keeping that code in *rc.
bool NextRow(sqlite3_stmt* stmt, int* rc) {
  if (*rc != SQLITE_OK && *rc != SQLITE_ROW) return false;
  *rc = sqlite3_step(stmt);
  // A clean end leaves SQLITE_DONE in *rc, so callers compare with that after the loop to tell the
  // end from an error.
  return *rc == SQLITE_ROW;
}

StoreDatabase::Fault Classify(int rc) {
  // Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517
  // & 0xff is 5, SQLITE_BUSY.
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return StoreDatabase::Fault::kContent;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return StoreDatabase::Fault::kBusy;
    default:
      return StoreDatabase::Fault::kAccess;
  }
}

// The value found in a bad row, in words, e.g. `text "abc"`.
std::string Describe(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return "integer " + std::to_string(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
      return "real " + std::to_string(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
      std::string text(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                       static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
      if (text.size() > 40) text = text.substr(0, 40) + "...";
      return "text \"" + text + "\"";
    }
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "null";
  }
}

// Reads one row's value as its type says; empty `problem` when it fits.
StoreValue ReadValue(sqlite3_stmt* stmt, const std::string& type, std::string* problem) {
  // The storage class decides, because the column calls convert what they find: text "12" would
  // come back as the integer 12 and seem to fit.
  const int kind = sqlite3_column_type(stmt, 2);
  if (type == "int") {
    const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
    if (kind == SQLITE_INTEGER && v >= INT32_MIN && v <= INT32_MAX) {
      return StoreValue::Int(static_cast<std::int32_t>(v));
    }
    *problem = "an int expected, found " + Describe(stmt, 2);
  } else if (type == "float") {
    const double v = sqlite3_column_double(stmt, 2);
    const bool number = kind == SQLITE_INTEGER || kind == SQLITE_FLOAT;
    // An integer is accepted, so 3 in a float row reads as 3.0. Infinity passes too, but a finite
    // 1e39 is refused because it lies outside float's range.
    if (number && !(std::isfinite(v) && std::fabs(v) > FLT_MAX)) {
      return StoreValue::Float(static_cast<float>(v));
    }
    *problem = "a float expected, found " + Describe(stmt, 2);
  } else {
    *problem = "unknown type \"" + type + "\"";
  }
  return {};
}

}  // namespace

std::unique_ptr<StoreDatabase> StoreDatabase::Open(const std::filesystem::path& file, bool readOnly,
                                                   std::chrono::milliseconds busyTimeout,
                                                   Failure* failure) {
  sqlite3* db = nullptr;
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    *failure = {Classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
    // SQLite usually hands back a handle even when opening fails, and it must still be closed;
    // closing null does nothing.
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
  std::unique_ptr<StoreDatabase> store(new StoreDatabase(db, file));

  // Nothing is written before the file has shown itself to be a store or an empty database:
  // not even the checkpoint on close, which would delete a WAL found beside a broken file.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (!store->CheckSchema(failure)) return nullptr;
  if (readOnly) return store;
  // The file is accepted, so closing the last connection may again copy the WAL into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  std::string reason;
  // The chain stops at the first failure, whose code the connection still holds for Classify. With
  // synchronous=NORMAL a WAL commit skips the fsync, and with autocheckpoint at 0 no commit stops
  // to copy the WAL; that work is left to Checkpoint.
  if (!(store->Execute("PRAGMA journal_mode=WAL", &reason) &&
        store->Execute("PRAGMA synchronous=NORMAL", &reason) &&
        store->Execute("PRAGMA wal_autocheckpoint=0", &reason) &&
        (store->hasTable_ || store->Execute(kCreateTable, &reason)))) {
    *failure = {Classify(sqlite3_extended_errcode(db)), reason};
    return nullptr;
  }
  store->hasTable_ = true;

  // BEGIN IMMEDIATE takes the write lock up front, so another writer's lock shows at the start of
  // a batch, not halfway through it.
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {kUpsert, &store->upsert_},
      {"BEGIN IMMEDIATE", &store->begin_},
      {"COMMIT", &store->commit_},
      {"ROLLBACK", &store->rollback_},
  };
  for (const auto& [sql, stmt] : statements) {
    const int prc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (prc != SQLITE_OK) {
      *failure = {Classify(prc), store->Reason(prc)};
      return nullptr;
    }
  }
  return store;
}

StoreDatabase::StoreDatabase(sqlite3* db, std::filesystem::path file)
    : db_(db), file_(std::move(file)) {}

StoreDatabase::~StoreDatabase() {
  for (sqlite3_stmt* stmt : {upsert_, begin_, commit_, rollback_})
    sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

bool StoreDatabase::CheckSchema(Failure* failure) {
  sqlite3_stmt* stmt = nullptr;
  // SQLite reads the file lazily, so a file that is no database tends to fail here, not in
  // sqlite3_open_v2. A missing table is no error: it gives no rows.
  int rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &stmt,
                              nullptr);
  std::set<std::string> columns;
  bool keyIsPrimary = false;
  while (NextRow(stmt, &rc)) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    columns.insert(name ? name : "");
    if (name && std::string_view(name) == "key" && sqlite3_column_int(stmt, 1) == 1) {
      keyIsPrimary = true;
    }
  }
  sqlite3_finalize(stmt);
  // Checked before `columns` is used, or a failed read would pass for a missing table.
  if (rc != SQLITE_DONE) {
    *failure = {Classify(rc), Reason(rc)};
    return false;
  }

  if (!columns.empty()) {
    if (columns == std::set<std::string>{"key", "type", "value"} && keyIsPrimary) {
      hasTable_ = true;
      return true;
    }
    std::string found;
    for (const std::string& c : columns)
      found += (found.empty() ? "" : ", ") + c;
    *failure = {Fault::kContent,
                "a prefs table with columns (" + found + "), not (key PRIMARY KEY, type, value)"};
    return false;
  }

  // No prefs table: an empty database may become a store, anything else is not ours to change.
  rc = sqlite3_prepare_v2(db_,
                          "SELECT count(*) FROM sqlite_master WHERE type IN ('table', 'view')"
                          " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                          -1, &stmt, nullptr);
  // count(*) yields one row even for an empty database, so any result but SQLITE_ROW is a failure.
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  const int others = rc == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) {
    *failure = {Classify(rc), Reason(rc)};
    return false;
  }
  if (others > 0) {
    *failure = {Fault::kContent, "a database without a prefs table"};
    return false;
  }
  // hasTable_ is not set here: Open then creates the table, and a read-only Load succeeds with no
  // rows.
  return true;
}

bool StoreDatabase::Load(std::vector<Row>* rows, std::vector<std::string>* badRows,
                         Failure* failure) {
  if (!hasTable_) return true;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
  while (NextRow(stmt, &rc)) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // CheckSchema does not test for NOT NULL, so a table made by another tool can hold a null key.
    if (!key) {
      badRows->push_back(file_.string() + ": a row without a key; left in the file");
      continue;
    }
    Row row{std::string(key, static_cast<size_t>(sqlite3_column_bytes(stmt, 0))), {}};
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    std::string problem;
    row.value = ReadValue(stmt, type ? type : "", &problem);
    if (problem.empty()) {
      rows->push_back(std::move(row));
    } else {
      badRows->push_back(file_.string() + ": key \"" + row.key + "\": " + problem +
                         "; left in the file, readers get their default");
    }
  }
  sqlite3_finalize(stmt);
  // On failure `rows` may already hold part of the table, so callers use it only when Load returns
  // true.
  if (rc != SQLITE_DONE) {
    *failure = {Classify(rc), Reason(rc)};
    return false;
  }
  return true;
}

// Writes all the changes or none. An empty span is valid and commits an empty transaction, as when
// a batch held nothing but NaNs.
bool StoreDatabase::Commit(std::span<const Change> changes, std::string* reason) {
  // The reason is read first, since the resets and the rollback can replace the connection's error
  // message.
  auto fail = [&](int rc) {
    *reason = Reason(rc);
    sqlite3_reset(upsert_);
    sqlite3_reset(commit_);
    // SQLite ends the transaction itself after some errors, such as a full disk, and a failed
    // BEGIN never opened one; ROLLBACK would then be an error.
    if (!sqlite3_get_autocommit(db_)) {
      sqlite3_step(rollback_);
      sqlite3_reset(rollback_);
    }
    return false;
  };
  int rc = sqlite3_step(begin_);
  sqlite3_reset(begin_);
  if (rc != SQLITE_DONE) return fail(rc);
  for (const Change& change : changes) {
    const bool isFloat = change.value.type == StoreValue::Type::kFloat;
    // SQLITE_STATIC means SQLite does not copy the key, so the string behind change.key must stay
    // alive and unchanged through the step.
    sqlite3_bind_text(upsert_, 1, change.key->data(), static_cast<int>(change.key->size()),
                      SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, isFloat ? "float" : "int", -1, SQLITE_STATIC);
    if (isFloat) {
      sqlite3_bind_double(upsert_, 3, change.value.floatValue);
    } else {
      sqlite3_bind_int(upsert_, 3, change.value.intValue);
    }
    rc = sqlite3_step(upsert_);
    // A statement must be reset before it can be bound again for the next change; `rc` keeps the
    // step's result.
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) return fail(rc);
  }
  sqlite3_clear_bindings(upsert_);
  rc = sqlite3_step(commit_);
  sqlite3_reset(commit_);
  if (rc != SQLITE_DONE) return fail(rc);
  return true;
}

void StoreDatabase::Checkpoint() {
  // PASSIVE waits for no reader or writer and copies what it can. The result is ignored because
  // frames left over stay in the WAL for a later checkpoint.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool StoreDatabase::Execute(const char* sql, std::string* reason) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
  while (NextRow(stmt, &rc)) {
  }
  sqlite3_finalize(stmt);
  if (rc == SQLITE_DONE) return true;
  *reason = Reason(rc);
  return false;
}

std::string StoreDatabase::Reason(int rc) const {
  const int current = sqlite3_extended_errcode(db_);
  // The connection's own message is the more detailed; the generic text for `rc` serves when the
  // connection holds no error.
  if (current != SQLITE_OK && current != SQLITE_ROW && current != SQLITE_DONE) {
    return sqlite3_errmsg(db_);
  }
  return sqlite3_errstr(rc);
}

}  // namespace busline
