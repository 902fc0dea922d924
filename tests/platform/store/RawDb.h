#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace busline::test {

// A plain SQLite connection, beside the store's, to build files and look into them as the stock
// sqlite3 tool would. Errors fail the current test (and return nothing).
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& file);
  ~RawDb();
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  bool ok() const { return db_ != nullptr; }
  void Exec(const std::string& sql);
  // Every row, every column as text ("NULL" for null).
  std::vector<std::vector<std::string>> Query(const std::string& sql);
  // The first column of the first row, or "" when there is none.
  std::string QueryOne(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace busline::test
