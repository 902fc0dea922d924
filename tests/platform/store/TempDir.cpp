/*
 * Creates a uniquely named folder for a test, deletes it with its contents at the end, and reads
 * or writes whole files in binary.
 */
#include "TempDir.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace busline::test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running together, the counter separates instances
  // within one, and the random part avoids leftovers from an earlier process with the same id.
  const std::string name = "busline-store-" + std::to_string(getpid()) + "-" +
                           std::to_string(counter++) + "-" +
                           std::to_string(std::random_device{}() % 1000000);
  path_ = std::filesystem::temp_directory_path() / name;
  // False means the folder already exists; using it would share its files and later delete them.
  if (!std::filesystem::create_directory(path_)) {
    throw std::runtime_error("cannot create " + path_.string());
  }
}

TempDir::~TempDir() {
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void TempDir::Write(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace busline::test
