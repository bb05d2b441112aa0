/*
 * Passes SQLite's file calls on to the platform's VFS and keeps a second, in-memory account of
 * what a power loss could leave behind. While armed, a write, truncation or deletion first passes
 * Count(), then goes into the path's History through Track(), and then reaches the real file. The
 * real files thus show the newest state, while History::durable holds the last synced image and
 * pending holds the changes since, in order. Sync() folds pending into durable, and Reboot()
 * rebuilds the files from both. Call Arm(), run the workload, close its connections, then call
 * Reboot(), which rewrites the files by path.
 */
#include "tests/store/CrashVfs.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

namespace testing_support {
namespace {

constexpr int kSectorSize = 512;

bool FileExists(const std::string& path) {
  return ::access(path.c_str(), F_OK) == 0;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Grows the image when the change ends past it and fills the gap with zeros: 2 bytes at offset 5
// of a 3-byte image give 7 bytes, with 3 and 4 zero. The length may be less than bytes.size(),
// which is how Reboot() applies a torn write.
void Apply(std::string& image, int64_t offset, const std::string& bytes, size_t length) {
  const size_t at = static_cast<size_t>(offset);
  if (image.size() < at + length) image.resize(at + length, '\0');
  image.replace(at, length, bytes, 0, length);
}

}  // namespace

// SQLite sees only the sqlite3_file pointer, so base must stay the first member for the casts in
// the methods below to hold. The real VFS's own file object follows in the same allocation,
// kFileHeader bytes in.
struct CrashVfs::File {
  sqlite3_file base;
  CrashVfs* vfs;
  std::string path;  // empty for SQLite's nameless temporary files
  sqlite3_file* real;
};

namespace {
// Rounded up to a multiple of 16 to keep the real file object behind it aligned. With 8-byte
// pointers and a 32-byte std::string the sum is 56, and (56 + 15) / 16 * 16 gives 64.
constexpr size_t kFileHeader =
    (sizeof(sqlite3_file) + sizeof(void*) * 2 + sizeof(std::string) + 15) / 16 * 16;
}

// The default VFS is looked up before this one registers; afterwards the lookup would return this
// object itself.
CrashVfs::CrashVfs() : _real(sqlite3_vfs_find(nullptr)) {
  static_assert(sizeof(File) <= kFileHeader);
  _vfs.iVersion = 2;
  // SQLite allocates this many bytes per open file, so the size must cover the wrapper and the
  // real file object.
  _vfs.szOsFile = static_cast<int>(kFileHeader) + _real->szOsFile;
  _vfs.mxPathname = _real->mxPathname;
  _vfs.zName = "satchel-crash";
  _vfs.pAppData = this;
  _vfs.xOpen = &CrashVfs::Open;
  _vfs.xDelete = &CrashVfs::Delete;
  // The forwarding lambdas pass _real, not vfs, as the first argument, because a VFS finds its own
  // data through that pointer.
  _vfs.xAccess = [](sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    return Of(vfs)._real->xAccess(Of(vfs)._real, name, flags, result);
  };
  _vfs.xFullPathname = [](sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return Of(vfs)._real->xFullPathname(Of(vfs)._real, name, size, out);
  };
  _vfs.xRandomness = [](sqlite3_vfs* vfs, int size, char* out) {
    return Of(vfs)._real->xRandomness(Of(vfs)._real, size, out);
  };
  _vfs.xSleep = [](sqlite3_vfs* vfs, int microseconds) {
    return Of(vfs)._real->xSleep(Of(vfs)._real, microseconds);
  };
  _vfs.xCurrentTime = [](sqlite3_vfs* vfs, double* now) {
    return Of(vfs)._real->xCurrentTime(Of(vfs)._real, now);
  };
  _vfs.xGetLastError = [](sqlite3_vfs* vfs, int size, char* out) {
    return Of(vfs)._real->xGetLastError(Of(vfs)._real, size, out);
  };
  _vfs.xCurrentTimeInt64 = [](sqlite3_vfs* vfs, sqlite3_int64* now) {
    return Of(vfs)._real->xCurrentTimeInt64(Of(vfs)._real, now);
  };

  // Version 1 has no shared-memory or memory-mapping methods, so changes to a file cannot bypass
  // Write().
  _methods.iVersion = 1;
  _methods.xClose = &CrashVfs::Close;
  _methods.xRead = &CrashVfs::Read;
  _methods.xWrite = &CrashVfs::Write;
  _methods.xTruncate = &CrashVfs::Truncate;
  _methods.xSync = &CrashVfs::Sync;
  _methods.xFileSize = &CrashVfs::FileSize;
  _methods.xLock = &CrashVfs::Lock;
  _methods.xUnlock = &CrashVfs::Unlock;
  _methods.xCheckReservedLock = &CrashVfs::CheckReservedLock;
  _methods.xFileControl = &CrashVfs::FileControl;
  _methods.xSectorSize = &CrashVfs::SectorSize;
  _methods.xDeviceCharacteristics = &CrashVfs::DeviceCharacteristics;
  sqlite3_vfs_register(&_vfs, 1);
}

// Connections opened through this VFS must be closed first, since SQLite keeps pointers to _vfs
// and _methods in them.
CrashVfs::~CrashVfs() {
  sqlite3_vfs_unregister(&_vfs);
  sqlite3_vfs_register(_real, 1);
}

// The number counts from zero: Arm(0) fails the first operation, Arm(2) lets two through. A number
// beyond the workload's last operation never fails, and OperationsSeen() then tells how many there
// were.
void CrashVfs::Arm(int failingOperation) {
  _histories.clear();
  _armed = true;
  _failed = false;
  _operations = 0;
  _failingOperation = failingOperation;
}

void CrashVfs::Reboot(std::mt19937& random) {
  std::bernoulli_distribution half(0.5), quarter(0.25);
  for (const auto& [path, history] : _histories) {
    // A file that was synced is lost only if its deletion was pending and the coin says the
    // deletion reached the disk.
    bool exists = history.durableExists && !(history.deletionPending && half(random));
    if (!exists && !history.pending.empty() && !history.durableExists)
      exists = half(random);  // unsynced creation
    if (!exists) {
      std::filesystem::remove(path);
      continue;
    }
    std::string image = history.durable;
    // Changes are replayed in the order they were issued, but each is kept or dropped on its own,
    // so a later write can survive an earlier one that is lost.
    for (const PendingChange& change : history.pending) {
      if (!half(random)) continue;
      if (change.truncate) {
        image.resize(static_cast<size_t>(change.offset), '\0');
        continue;
      }
      size_t length = change.bytes.size();
      if (quarter(random)) {  // torn: only the first sectors reached the disk
        const size_t sectors = (length + kSectorSize - 1) / kSectorSize;
        // A 1000-byte write spans 2 sectors: drawing 0 keeps nothing, 1 keeps 512 bytes, and 2
        // gives 1024, which min() cuts back to 1000.
        length = std::min(length, std::uniform_int_distribution<size_t>(0, sectors)(random) * kSectorSize);
      }
      Apply(image, change.offset, change.bytes, length);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << image;
  }
  // _operations is left alone, so OperationsSeen() still answers after the reboot.
  _histories.clear();
  _armed = false;
  _failed = false;
}

bool CrashVfs::Count() {
  if (!_armed) return true;
  if (_failed) return false;
  // The failing operation is itself counted: with _failingOperation 2, the third call sees 2,
  // leaves _operations at 3 and returns false. Later calls return before the increment.
  if (_operations++ == _failingOperation) _failed = true;
  return !_failed;
}

// Taken before the first change of a path after arming, when everything on disk counts as synced.
CrashVfs::History& CrashVfs::Track(const std::string& path) {
  auto found = _histories.find(path);
  if (found != _histories.end()) return found->second;
  History history;
  // A missing file and an empty one both have empty durable bytes; only this flag tells them apart
  // in Reboot().
  history.durableExists = FileExists(path);
  if (history.durableExists) history.durable = ReadAll(path);
  return _histories.emplace(path, std::move(history)).first->second;
}

int CrashVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  CrashVfs& self = Of(vfs);
  // The memory belongs to SQLite, so the wrapper is built in place and its destructor is called by
  // hand, in Close() or on the failure paths here. A null name becomes an empty path, which keeps
  // the file out of the histories.
  File* wrapped = new (file) File{{nullptr}, &self, name ? name : "", nullptr};
  wrapped->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kFileHeader);
  // Creating a file is recorded but not counted as an operation. Once the power has failed no new
  // file may appear, while existing ones still open and then fail on reading.
  if (self._armed && name && (flags & SQLITE_OPEN_CREATE) && !FileExists(name)) {
    if (self._failed) {
      wrapped->~File();
      return SQLITE_CANTOPEN;
    }
    self.Track(name).pending.push_back({0, {}, true});  // a new, empty file where the old one may return
  }
  const int rc = self._real->xOpen(self._real, name, wrapped->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    if (wrapped->real->pMethods) wrapped->real->pMethods->xClose(wrapped->real);
    wrapped->~File();
    // SQLite calls xClose on a failed open whenever pMethods is set, which would destroy the
    // wrapper a second time.
    file->pMethods = nullptr;
    return rc;
  }
  file->pMethods = &self._methods;
  return SQLITE_OK;
}

int CrashVfs::Delete(sqlite3_vfs* vfs, const char* name, int syncDirectory) {
  CrashVfs& self = Of(vfs);
  if (!self.Count()) return SQLITE_IOERR_DELETE;
  if (self._armed) {
    History& history = self.Track(name);
    // Unsynced changes to the deleted file go with it. If the directory was not synced, durable
    // stays as it is, so that Reboot() can bring the old file back.
    history.pending.clear();
    history.deletionPending = !syncDirectory;
    if (syncDirectory) {
      history.durableExists = false;
      history.durable.clear();
    }
  }
  return self._real->xDelete(self._real, name, 0);
}

// Works after a power failure too, so handles can be released. Pending changes belong to the path
// and outlive the handle.
int CrashVfs::Close(sqlite3_file* file) {
  File* wrapped = reinterpret_cast<File*>(file);
  const int rc = wrapped->real->pMethods->xClose(wrapped->real);
  wrapped->~File();
  return rc;
}

int CrashVfs::Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  File* wrapped = reinterpret_cast<File*>(file);
  if (wrapped->vfs->_failed) return SQLITE_IOERR_READ;
  return wrapped->real->pMethods->xRead(wrapped->real, buffer, amount, offset);
}

int CrashVfs::Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  File* wrapped = reinterpret_cast<File*>(file);
  CrashVfs& self = *wrapped->vfs;
  // Checked before recording, so the operation that fails leaves no trace in the history or the
  // real file.
  if (!self.Count()) return SQLITE_IOERR_WRITE;
  if (self._armed && !wrapped->path.empty()) {
    self.Track(wrapped->path)
        .pending.push_back(
            {offset, std::string(static_cast<const char*>(buffer), static_cast<size_t>(amount)), false});
  }
  return wrapped->real->pMethods->xWrite(wrapped->real, buffer, amount, offset);
}

int CrashVfs::Truncate(sqlite3_file* file, sqlite3_int64 size) {
  File* wrapped = reinterpret_cast<File*>(file);
  CrashVfs& self = *wrapped->vfs;
  if (!self.Count()) return SQLITE_IOERR_TRUNCATE;
  if (self._armed && !wrapped->path.empty()) self.Track(wrapped->path).pending.push_back({size, {}, true});
  return wrapped->real->pMethods->xTruncate(wrapped->real, size);
}

// The disk itself is never synced: what a sync makes durable lives in the history.
int CrashVfs::Sync(sqlite3_file* file, int) {
  File* wrapped = reinterpret_cast<File*>(file);
  CrashVfs& self = *wrapped->vfs;
  if (!self.Count()) return SQLITE_IOERR_FSYNC;
  if (!self._armed || wrapped->path.empty()) return SQLITE_OK;
  History& history = self.Track(wrapped->path);
  for (const PendingChange& change : history.pending) {
    if (change.truncate) {
      history.durable.resize(static_cast<size_t>(change.offset), '\0');
    } else {
      Apply(history.durable, change.offset, change.bytes, change.bytes.size());
    }
  }
  // The synced file now stands for its path. If it replaced a deleted one, the truncation to 0
  // that Open() recorded has already wiped the old bytes from durable.
  history.pending.clear();
  history.durableExists = true;
  history.deletionPending = false;
  return SQLITE_OK;
}

int CrashVfs::FileSize(sqlite3_file* file, sqlite3_int64* size) {
  File* wrapped = reinterpret_cast<File*>(file);
  if (wrapped->vfs->_failed) return SQLITE_IOERR_FSTAT;
  return wrapped->real->pMethods->xFileSize(wrapped->real, size);
}

int CrashVfs::Lock(sqlite3_file* file, int level) {
  File* wrapped = reinterpret_cast<File*>(file);
  return wrapped->real->pMethods->xLock(wrapped->real, level);
}

int CrashVfs::Unlock(sqlite3_file* file, int level) {
  File* wrapped = reinterpret_cast<File*>(file);
  return wrapped->real->pMethods->xUnlock(wrapped->real, level);
}

int CrashVfs::CheckReservedLock(sqlite3_file* file, int* result) {
  File* wrapped = reinterpret_cast<File*>(file);
  return wrapped->real->pMethods->xCheckReservedLock(wrapped->real, result);
}

int CrashVfs::FileControl(sqlite3_file* file, int op, void* argument) {
  File* wrapped = reinterpret_cast<File*>(file);
  return wrapped->real->pMethods->xFileControl(wrapped->real, op, argument);
}

int CrashVfs::SectorSize(sqlite3_file* file) {
  File* wrapped = reinterpret_cast<File*>(file);
  return wrapped->real->pMethods->xSectorSize(wrapped->real);
}

// Nothing is promised beyond what every disk gives, so SQLite takes its most careful paths.
int CrashVfs::DeviceCharacteristics(sqlite3_file*) {
  // Flags such as SQLITE_IOCAP_ATOMIC or SQLITE_IOCAP_SEQUENTIAL would be untrue here, since
  // Reboot() tears writes and drops them independently.
  return 0;
}

}  // namespace testing_support
