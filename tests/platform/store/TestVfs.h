#pragma once

namespace busline::test {

// A SQLite VFS over the system's default one that fails writes on demand, as a full disk does,
// and counts transactions committed to WAL files. It is the process's
// default VFS while an instance lives, so a store opened meanwhile goes through it. One instance
// at a time; no connection may outlive it.
class TestVfs {
 public:
  TestVfs();
  ~TestVfs();
  TestVfs(const TestVfs&) = delete;
  TestVfs& operator=(const TestVfs&) = delete;

  // While on, every write, truncate and sync fails (SQLITE_FULL for writes).
  void SetFailWrites(bool fail);
  int failedWrites() const;  // writes refused so far
  int walCommits() const;    // WAL commits so far
};

}  // namespace busline::test
