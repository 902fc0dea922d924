/*
 * Runs SQL on a connection of its own and copies results out as strings, turning SQLite errors
 * into failures of the running test. After a failed open the handle stays null and later calls do
 * nothing, so the cause is reported once.
 */
#include "RawDb.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace busline::test {
namespace {

// Steps to the next row; true while there is one. After a failed prepare it stops at once,
// keeping that code in *rc.
bool NextRow(sqlite3_stmt* stmt, int* rc) {
  if (*rc != SQLITE_OK && *rc != SQLITE_ROW) return false;
  *rc = sqlite3_step(stmt);
  return *rc == SQLITE_ROW;
}

}  // namespace

RawDb::RawDb(const std::filesystem::path& file) {
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
    // The message belongs to the handle, so it is read before the close.
    ADD_FAILURE() << file << ": " << sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // Waits up to 5 s for a lock held by another connection.
  sqlite3_busy_timeout(db_, 5000);
}

RawDb::~RawDb() {
  sqlite3_close(db_);
}

void RawDb::Exec(const std::string& sql) {
  if (!db_) return;
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << (error ? error : "?");
  }
  sqlite3_free(error);
}

std::vector<std::vector<std::string>> RawDb::Query(const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  if (!db_) return rows;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
  while (NextRow(stmt, &rc)) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      // SQLite's text is valid only until the next step, so it is copied here.
      row.emplace_back(text ? text : "NULL");
    }
  }
  // Catches a failed prepare as well as a failed step.
  if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
  sqlite3_finalize(stmt);
  return rows;
}

std::string RawDb::QueryOne(const std::string& sql) {
  const auto rows = Query(sql);
  return rows.empty() || rows[0].empty() ? "" : rows[0][0];
}

}  // namespace busline::test
