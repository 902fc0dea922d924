#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace busline::test {

// A fresh folder under the system's temporary folder, removed with all it holds on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  static std::string Read(const std::filesystem::path& file);  // whole file; "" when absent
  static void Write(const std::filesystem::path& file, std::string_view bytes);

 private:
  std::filesystem::path path_;
};

}  // namespace busline::test
