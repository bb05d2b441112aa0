#include "engine/data/SettingsStore.h"

#include <fcntl.h>
#include <fmt/ranges.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/StaticResets.h"
#include "engine/data/SettingsFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

SettingsStore* currentStore = nullptr;

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

void WarnNotSaving(std::string_view reason) {
  Log::Warning("Settings: progress is not being saved ({}); keeping values in memory", reason);
}

const StaticResets::Registrar kReset{[] { currentStore = nullptr; }};

// A value as the commit line shows it; texts are left out (they may be long or not valid UTF-8).
std::string DescribeValue(const SettingValue& value) {
  if (const int* number = std::get_if<int>(&value)) return fmt::format("{}", *number);
  if (const float* real = std::get_if<float>(&value)) return fmt::format("{}", *real);
  return "(text)";
}

}  // namespace

SettingsStore::BatchScope::BatchScope(SettingsStore& store) : _store(&store) {
  _store->BeginBatch();
}

SettingsStore::BatchScope::~BatchScope() {
  Commit();
}

void SettingsStore::BatchScope::Commit() {
  if (!_store) return;
  _store->EndBatch();
  _store = nullptr;
}

SettingsStore::SettingsStore(fs::path dataDirectory, SettingsStoreOptions options)
    : _directory(std::move(dataDirectory)), _databasePath(_directory / "settings.db"), _options(options) {
  OpenFile();
}

SettingsStore::~SettingsStore() {
  if (_transactionOpen) Execute("COMMIT");
  Close();
  if (_lockFd >= 0) ::close(_lockFd);  // releases the lock
  if (currentStore == this) currentStore = nullptr;
}

fs::path SettingsStore::DefaultDataDirectory() {
  // Relative values are ignored, as the XDG base directory rules ask.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "satchel-siege";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : ".";
  }
  return fs::path(home) / ".local" / "share" / "satchel-siege";
}

SettingsStore* SettingsStore::Current() {
  return currentStore;
}

void SettingsStore::SetCurrent(SettingsStore* store) {
  currentStore = store;
}

// ---- Opening -------------------------------------------------------------------------------------------

void SettingsStore::OpenFile() {
  std::error_code error;
  fs::create_directories(_directory, error);
  if (error) {
    WarnNotSaving(fmt::format("cannot create {}: {}", _directory.string(), error.message()));
    return;
  }
  if (AcquireLock()) {
    OpenWritable();
  } else {
    LoadReadOnlyCopy();
  }
}

// A second running copy of the game must not write to the same file, so writing needs this lock.
bool SettingsStore::AcquireLock() {
  const fs::path lockPath = _directory / "settings.lock";
  _lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (_lockFd < 0) _lockFd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (_lockFd < 0) {
    WarnNotSaving(fmt::format("cannot open {}: {}", lockPath.string(), std::strerror(errno)));
    return false;
  }
  if (::flock(_lockFd, LOCK_EX | LOCK_NB) == 0) return true;
  const int lockError = errno;
  ::close(_lockFd);
  _lockFd = -1;
  WarnNotSaving(lockError == EWOULDBLOCK
                    ? fmt::format("another copy of the game is using {}", _directory.string())
                    : fmt::format("cannot lock {}: {}", lockPath.string(), std::strerror(lockError)));
  return false;
}

// Without the lock the file belongs to someone else (or the folder cannot be written): read what it holds,
// or else what the good copy holds, and never rename or write anything.
void SettingsStore::LoadReadOnlyCopy() {
  _state = State::ReadOnly;
  SettingsFile::Opened opened = SettingsFile::OpenChecked(_databasePath, SQLITE_OPEN_READONLY);
  if (opened.verdict == SettingsFile::Verdict::Sound) {
    LoadFrom(opened.db);
    return;
  }
  if (opened.verdict != SettingsFile::Verdict::Missing) {
    Log::Warning("Settings: cannot read {} ({}); reading the last good copy", _databasePath.string(),
                 opened.problem);
  }
  LoadGoodCopy();
}

void SettingsStore::LoadFrom(sqlite3* db) {
  _db = db;
  LoadValues();
  Close();
}

void SettingsStore::OpenWritable() {
  _db = OpenSoundFile();
  if (!_db) return;
  if (!PrepareStatements()) {
    WarnNotSaving(sqlite3_errmsg(_db));
    Close();
    return;
  }
  LoadValues();
  RememberFileIdentity();
  _state = State::Saving;
  // SQLite quietly opens a file it may not write read-only; say so now rather than at the first write.
  if (sqlite3_db_readonly(_db, "main") == 1) {
    StopSaving(fmt::format("{} is read-only", _databasePath.string()));
    return;
  }
  if (_goodCopyDue) KeepGoodCopy();
}

sqlite3* SettingsStore::OpenSoundFile() {
  SettingsFile::Opened opened = SettingsFile::OpenChecked(_databasePath, WriteFlags());
  switch (opened.verdict) {
    case SettingsFile::Verdict::Sound:
      _goodCopyDue = true;
      return opened.db;
    case SettingsFile::Verdict::Unavailable:
      WarnNotSaving(fmt::format("cannot read {}: {}", _databasePath.string(), opened.problem));
      LoadGoodCopy();
      return nullptr;
    case SettingsFile::Verdict::Damaged:
      return ReplaceDamaged(opened.problem);
    case SettingsFile::Verdict::Missing:
      return ReplaceMissing();
  }
  return nullptr;
}

sqlite3* SettingsStore::ReplaceMissing() {
  // A journal without its file would be played back into the new one.
  if (Exists(SettingsFile::JournalOf(_databasePath)) && !SettingsFile::SetAside(_databasePath)) {
    WarnNotSaving("cannot move an old journal out of the way");
    LoadGoodCopy();
    return nullptr;
  }
  const Recovery recovery = RestoreGoodCopy();
  if (recovery == Recovery::Restored)
    Log::Warning("Settings: {} was missing; restored the last good copy", _databasePath.string());
  return OpenRecovered(recovery);
}

sqlite3* SettingsStore::ReplaceDamaged(const std::string& problem) {
  std::optional<fs::path> aside = SettingsFile::SetAside(_databasePath);
  if (!aside) {
    WarnNotSaving(fmt::format("{} is damaged ({}) and cannot be set aside", _databasePath.string(), problem));
    LoadGoodCopy();
    return nullptr;
  }
  const Recovery recovery = RestoreGoodCopy();
  const char* outcome = recovery == Recovery::Restored ? "restored the last good copy"
                        : recovery == Recovery::Fresh  ? "starting with fresh settings"
                                                       : "the last good copy cannot be put in its place";
  Log::Warning("Settings: {} was damaged ({}); the old file is kept at {}; {}", _databasePath.string(),
               problem, aside->string(), outcome);
  return OpenRecovered(recovery);
}

sqlite3* SettingsStore::OpenRecovered(Recovery recovery) {
  if (recovery == Recovery::Failed) {
    WarnNotSaving(fmt::format("cannot put a store in place at {}", _databasePath.string()));
    return nullptr;
  }
  SettingsFile::Opened opened = SettingsFile::OpenChecked(_databasePath, WriteFlags());
  if (opened.verdict == SettingsFile::Verdict::Sound) return opened.db;
  WarnNotSaving(fmt::format("cannot open {}: {}", _databasePath.string(), opened.problem));
  LoadGoodCopy();
  return nullptr;
}

// A fresh store is made only when there is no sound good copy; a good copy that cannot be put in place (a
// full disk) is read into memory instead, so no empty file ever stands in for the player's progress.
SettingsStore::Recovery SettingsStore::RestoreGoodCopy() {
  const fs::path goodCopy = GoodCopyPath();
  SettingsFile::Opened opened = SettingsFile::OpenChecked(goodCopy, SQLITE_OPEN_READONLY);
  switch (opened.verdict) {
    case SettingsFile::Verdict::Sound:
      if (!SettingsFile::CopyInto(opened.db, _databasePath)) {
        LoadFrom(opened.db);
        return Recovery::Failed;
      }
      sqlite3_close(opened.db);
      return Recovery::Restored;
    case SettingsFile::Verdict::Damaged: {
      // The next good copy would replace it; keep its bytes with the other damaged file instead.
      std::optional<fs::path> aside = SettingsFile::SetAside(goodCopy);
      Log::Warning("Settings: the good copy {} is damaged too ({}); kept at {}", goodCopy.string(),
                   opened.problem, aside ? aside->string() : goodCopy.string());
      if (!aside) return Recovery::Failed;
      break;
    }
    case SettingsFile::Verdict::Unavailable:
      Log::Warning("Settings: cannot read the good copy {} ({})", goodCopy.string(), opened.problem);
      return Recovery::Failed;
    case SettingsFile::Verdict::Missing:
      break;
  }
  return SettingsFile::CreateFresh(_databasePath) ? Recovery::Fresh : Recovery::Failed;
}

// When the store itself cannot be used, the good copy's values at least keep the game on its progress.
void SettingsStore::LoadGoodCopy() {
  SettingsFile::Opened opened = SettingsFile::OpenChecked(GoodCopyPath(), SQLITE_OPEN_READONLY);
  if (opened.verdict == SettingsFile::Verdict::Sound) LoadFrom(opened.db);
}

// Taken only from a store that was already there and passed the open-check: never from a fresh file, nor
// from one just restored from this very copy.
void SettingsStore::KeepGoodCopy() {
  // A copy costs several syncs to the disk, the slowest step of a start; one that already holds what the
  // store holds is as good as a new one.
  if (GoodCopyHoldsTheValues()) return;
  if (!SettingsFile::CopyInto(_db, GoodCopyPath())) {
    Log::Warning("Settings: cannot keep a good copy at {}", GoodCopyPath().string());
  }
}

bool SettingsStore::GoodCopyHoldsTheValues() const {
  const SettingsFile::Opened opened = SettingsFile::OpenChecked(GoodCopyPath(), SQLITE_OPEN_READONLY);
  if (opened.verdict != SettingsFile::Verdict::Sound) return false;
  ValueMap copied;
  ReadValues(opened.db, copied);
  sqlite3_close(opened.db);
  return copied == _values;
}

fs::path SettingsStore::GoodCopyPath() const {
  fs::path goodCopy = _databasePath;
  goodCopy += ".bak";
  return goodCopy;
}

int SettingsStore::WriteFlags() const {
  return _options.openDatabaseReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
}

void SettingsStore::RememberFileIdentity() {
  struct stat status {};
  if (::lstat(_databasePath.c_str(), &status) != 0) return;
  _fileDevice = status.st_dev;
  _fileInode = status.st_ino;
}

// Someone may move the file away or put a directory, FIFO or link in its place while the game runs; the open
// connection would then go on writing to a file nobody will ever read.
bool SettingsStore::FileStillInPlace() const {
  struct stat status {};
  return ::lstat(_databasePath.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         status.st_dev == _fileDevice && status.st_ino == _fileInode;
}

bool SettingsStore::ReadyToWrite() {
  if (_state != State::Saving) return false;
  if (FileStillInPlace()) return true;
  StopSaving(fmt::format("{} was moved or replaced", _databasePath.string()));
  return false;
}

bool SettingsStore::PrepareStatements() {
  auto prepare = [this](const char* sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
  };
  return prepare("INSERT OR REPLACE INTO settings(key, kind, value) VALUES(?1, ?2, ?3)", &_upsert) &&
         prepare("DELETE FROM settings WHERE key = ?1", &_deleteOne) &&
         prepare("DELETE FROM settings", &_deleteAll);
}

void SettingsStore::LoadValues() {
  ReadValues(_db, _values);
}

void SettingsStore::ReadValues(sqlite3* db, ValueMap& values) {
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &select, nullptr) != SQLITE_OK)
    return;
  while (sqlite3_step(select) == SQLITE_ROW) {
    std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(select, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    switch (sqlite3_column_int(select, 1)) {
      case static_cast<int>(SettingKind::Int):
        values[key] = sqlite3_column_int(select, 2);
        break;
      case static_cast<int>(SettingKind::Float):
        // SQLite keeps a NaN as NULL.
        values[key] = sqlite3_column_type(select, 2) == SQLITE_NULL
                          ? std::numeric_limits<float>::quiet_NaN()
                          : static_cast<float>(sqlite3_column_double(select, 2));
        break;
      case static_cast<int>(SettingKind::String):
        values[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_blob(select, 2)),
                                  static_cast<size_t>(sqlite3_column_bytes(select, 2)));
        break;
      default:
        Log::Warning("Settings: ignoring key '{}' of unknown kind", key);
    }
  }
  sqlite3_finalize(select);
}

void SettingsStore::Close() {
  for (sqlite3_stmt** statement : {&_upsert, &_deleteOne, &_deleteAll}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close(_db);
  _db = nullptr;
}

// ---- Values --------------------------------------------------------------------------------------------

void SettingsStore::SetInt(std::string_view key, int value) {
  Write(key, value);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  Write(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Write(key, std::string(value));
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  auto found = _values.find(key);
  if (found == _values.end()) return defaultValue;
  const int* value = std::get_if<int>(&found->second);
  return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  auto found = _values.find(key);
  if (found == _values.end()) return defaultValue;
  const float* value = std::get_if<float>(&found->second);
  return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto found = _values.find(key);
  if (found != _values.end()) {
    if (const std::string* value = std::get_if<std::string>(&found->second)) return *value;
  }
  return std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
  return _values.find(key) != _values.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
  auto found = _values.find(key);
  if (found == _values.end()) return;
  _values.erase(found);
  if (!ReadyToWrite()) return;
  sqlite3_reset(_deleteOne);
  sqlite3_bind_text(_deleteOne, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (Run(_deleteOne)) {
    Committed(fmt::format("-{}", key));
  } else {
    StopSaving(sqlite3_errmsg(_db));
  }
}

void SettingsStore::DeleteAll() {
  _values.clear();
  if (!ReadyToWrite()) return;
  sqlite3_reset(_deleteAll);
  if (Run(_deleteAll)) {
    Committed("-*");
  } else {
    StopSaving(sqlite3_errmsg(_db));
  }
}

void SettingsStore::Save() {
  if (_state != State::WriteFailed || _batchDepth > 0) return;
  if (!FileStillInPlace() || !RewriteAll()) return;
  _state = State::Saving;
  Log::Info("Settings: progress is being saved again");
}

std::vector<SettingEntry> SettingsStore::Entries() const {
  std::vector<SettingEntry> entries;
  entries.reserve(_values.size());
  for (const auto& [key, value] : _values) entries.push_back({key, value});
  return entries;
}

// ---- Writing -------------------------------------------------------------------------------------------

void SettingsStore::Write(std::string_view key, SettingValue value) {
  auto found = _values.find(key);
  if (found == _values.end()) {
    found = _values.emplace(std::string(key), std::move(value)).first;
  } else {
    found->second = std::move(value);
  }
  if (!ReadyToWrite()) return;
  if (!PersistValue(found->first, found->second)) {
    StopSaving(sqlite3_errmsg(_db));
    return;
  }
  Committed(fmt::format("{}={}", found->first, DescribeValue(found->second)));
}

// Outside a batch the write is already in the file; inside one it is once the batch commits.
void SettingsStore::Committed(std::string change) {
  if (_transactionOpen) {
    _pendingChanges.push_back(std::move(change));
  } else {
    Log::Info("Settings: committed {}", change);
  }
}

bool SettingsStore::PersistValue(std::string_view key, const SettingValue& value) {
  sqlite3_reset(_upsert);
  sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(_upsert, 2, static_cast<int>(value.index()));
  if (const int* number = std::get_if<int>(&value)) {
    sqlite3_bind_int(_upsert, 3, *number);
  } else if (const float* real = std::get_if<float>(&value)) {
    sqlite3_bind_double(_upsert, 3, *real);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(_upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  return Run(_upsert);
}

// On failure the statement is left unreset so that sqlite3_errmsg still describes the error.
bool SettingsStore::Run(sqlite3_stmt* statement) {
  if (sqlite3_step(statement) != SQLITE_DONE) return false;
  sqlite3_reset(statement);
  return true;
}

bool SettingsStore::Execute(const char* sql) {
  return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SettingsStore::BeginBatch() {
  if (++_batchDepth > 1 || !ReadyToWrite()) return;
  if (Execute("BEGIN IMMEDIATE")) {
    _transactionOpen = true;
  } else {
    StopSaving(sqlite3_errmsg(_db));
  }
}

void SettingsStore::EndBatch() {
  if (_batchDepth == 0 || --_batchDepth > 0 || !_transactionOpen) return;
  _transactionOpen = false;
  std::vector<std::string> changes = std::move(_pendingChanges);
  _pendingChanges.clear();
  if (!Execute("COMMIT")) {
    StopSaving(sqlite3_errmsg(_db));
  } else if (!changes.empty()) {
    Log::Info("Settings: committed {}", fmt::join(changes, " "));
  }
}

// Values stay in memory; Save() later writes all of them again, since the file lost whatever failed.
void SettingsStore::StopSaving(std::string reason) {
  if (_db && !sqlite3_get_autocommit(_db)) Execute("ROLLBACK");
  _transactionOpen = false;
  _pendingChanges.clear();
  if (_state != State::Saving) return;
  _state = State::WriteFailed;
  WarnNotSaving(reason);
}

bool SettingsStore::RewriteAll() {
  bool written = Execute("BEGIN IMMEDIATE");
  if (written) {
    sqlite3_reset(_deleteAll);
    written = Run(_deleteAll);
  }
  for (auto entry = _values.begin(); written && entry != _values.end(); ++entry) {
    written = PersistValue(entry->first, entry->second);
  }
  if (written) written = Execute("COMMIT");
  if (!written && !sqlite3_get_autocommit(_db)) Execute("ROLLBACK");
  return written;
}

}  // namespace engine
