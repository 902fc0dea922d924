/*
 * Puts a forwarding layer between SQLite and its default VFS, to refuse changes to files on demand
 * and to count WAL commits. The constructor registers a copy of the base VFS whose xOpen is
 * replaced; Open then gives each file a method table that passes calls on to the real file, with
 * Write, Truncate and Sync checking the failure switch first. The state is global because SQLite
 * calls plain functions, and the switch and counters are atomic because a store's writer thread
 * may use them while the test does.
 */
#include "TestVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cassert>

namespace busline::test {
namespace {

sqlite3_vfs* gBase = nullptr;
sqlite3_vfs gVfs;
std::atomic<bool> gFail{false};
std::atomic<int> gFailedWrites{0};
std::atomic<int> gWalCommits{0};

// Our file, followed in memory by the base VFS's file.
struct File {
  // Must stay the first member: SQLite holds a sqlite3_file pointer, and Of casts it back to the
  // whole File.
  sqlite3_file base;
  sqlite3_file* real;
  bool isWal;
};

File* Of(sqlite3_file* f) {
  return reinterpret_cast<File*>(f);
}
sqlite3_file* Real(sqlite3_file* f) {
  return Of(f)->real;
}
const sqlite3_io_methods* M(sqlite3_file* f) {
  return Real(f)->pMethods;
}

int Close(sqlite3_file* f) {
  return M(f)->xClose(Real(f));
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
  return M(f)->xRead(Real(f), p, n, at);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
  // Refused before the real file is touched, so its contents stay as they were.
  if (gFail) {
    ++gFailedWrites;
    return SQLITE_FULL;
  }
  // A WAL frame's 24-byte header, written on its own, holds the database's size only when its
  // frame ends a transaction.
  const auto* bytes = static_cast<const unsigned char*>(p);
  // Bytes 4 to 7 hold that size in pages, so 0, 0, 0, 3 counts as a commit and four zeros do not.
  // The length test passes over the WAL's own 32-byte header and the page data.
  if (Of(f)->isWal && n == 24 && (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0) ++gWalCommits;
  return M(f)->xWrite(Real(f), p, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (gFail) return SQLITE_IOERR_TRUNCATE;
  return M(f)->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (gFail) return SQLITE_IOERR_FSYNC;
  return M(f)->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return M(f)->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return M(f)->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return M(f)->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return M(f)->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return M(f)->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return M(f)->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return M(f)->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return M(f)->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return M(f)->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  M(f)->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return M(f)->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  return M(f)->xFetch(Real(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
  return M(f)->xUnfetch(Real(f), at, p);
}

// The entries are positional and must follow the order of sqlite3_io_methods. Version 3 tells
// SQLite that the shared-memory calls, which WAL uses, and Fetch and Unfetch are present.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  File* f = Of(file);
  // The real file lives directly behind File, in the extra room the constructor adds to szOsFile.
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  f->isWal = (flags & SQLITE_OPEN_WAL) != 0;
  // SQLite calls xClose even after a failed open if pMethods is set, so the table is attached only
  // on success.
  const int rc = gBase->xOpen(gBase, name, f->real, flags, outFlags);
  // The unix VFS always hands back version-3 methods; ours forward to them.
  f->base.pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
  return rc;
}

}  // namespace

TestVfs::TestVfs() {
  assert(!gBase && "one TestVfs at a time");
  gBase = sqlite3_vfs_find(nullptr);
  // The copy keeps the base's other entries, such as delete and access, so those calls reach its
  // functions directly.
  gVfs = *gBase;
  gVfs.zName = "busline-test";
  gVfs.szOsFile = static_cast<int>(sizeof(File)) + gBase->szOsFile;
  gVfs.pNext = nullptr;
  gVfs.xOpen = Open;
  gFail = false;
  gFailedWrites = 0;
  gWalCommits = 0;
  sqlite3_vfs_register(&gVfs, 1);
}

TestVfs::~TestVfs() {
  // The base becomes the default again, and clearing gBase lets the next instance pass the
  // constructor's assert.
  sqlite3_vfs_unregister(&gVfs);
  sqlite3_vfs_register(gBase, 1);
  gBase = nullptr;
}

void TestVfs::SetFailWrites(bool fail) {
  gFail = fail;
}
int TestVfs::failedWrites() const {
  return gFailedWrites;
}
int TestVfs::walCommits() const {
  return gWalCommits;
}

}  // namespace busline::test
