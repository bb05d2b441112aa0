#pragma once
// An SQLite VFS for power-loss trials. It wraps the default VFS and, while armed, remembers every write,
// truncation and deletion not yet synced; at a chosen operation the power fails (that operation and every
// later one fail). Reboot() then leaves on disk what a disk could hold after such a loss: the synced state
// plus a random, possibly torn, subset of the unsynced writes, the way SQLite's own crash tests do.
// Installing it makes it the default VFS until it is destroyed; syncs are simulated, never sent to the disk.
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

class CrashVfs {
 public:
  CrashVfs();
  ~CrashVfs();
  CrashVfs(const CrashVfs&) = delete;
  CrashVfs& operator=(const CrashVfs&) = delete;

  // Everything on disk now counts as synced; the power fails at the given write, truncate, sync or delete.
  void Arm(int failingOperation);
  bool PowerFailed() const { return _failed; }
  int OperationsSeen() const { return _operations; }
  // Writes what survived to the real files and disarms.
  void Reboot(std::mt19937& random);

 private:
  struct PendingChange {
    int64_t offset = 0;  // a write's offset, or a truncation's size
    std::string bytes;
    bool truncate = false;
  };
  struct History {
    bool durableExists = false;
    std::string durable;
    std::vector<PendingChange> pending;
    bool deletionPending = false;  // deleted without syncing the directory: the old file may come back
  };
  struct File;

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
  static int Delete(sqlite3_vfs* vfs, const char* name, int syncDirectory);
  static int Close(sqlite3_file* file);
  static int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset);
  static int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset);
  static int Truncate(sqlite3_file* file, sqlite3_int64 size);
  static int Sync(sqlite3_file* file, int flags);
  static int FileSize(sqlite3_file* file, sqlite3_int64* size);
  static int Lock(sqlite3_file* file, int level);
  static int Unlock(sqlite3_file* file, int level);
  static int CheckReservedLock(sqlite3_file* file, int* result);
  static int FileControl(sqlite3_file* file, int op, void* argument);
  static int SectorSize(sqlite3_file* file);
  static int DeviceCharacteristics(sqlite3_file* file);

  static CrashVfs& Of(sqlite3_vfs* vfs) { return *static_cast<CrashVfs*>(vfs->pAppData); }
  // True when this operation may go ahead; false once the power has failed.
  bool Count();
  History& Track(const std::string& path);

  sqlite3_vfs _vfs{};
  sqlite3_vfs* _real = nullptr;
  sqlite3_io_methods _methods{};
  bool _armed = false;
  bool _failed = false;
  int _operations = 0;
  int _failingOperation = 0;
  std::map<std::string, History> _histories;
};

}  // namespace testing_support
