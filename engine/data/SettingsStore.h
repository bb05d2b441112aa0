#pragma once
// The player's persistent key-value store: one int, float or text value per key, kept in "settings.db"
// (SQLite) in the data directory. Reads come from an in-memory mirror; every write goes to memory first and
// is committed to the file before it returns, so killing the process never loses a value already written.
// Each commit is told by an info line, "Settings: committed key=value ..." ("-key" a deletion, "-*" all
// keys; a text value shows as "(text)"): what was reported there is in the file.
//
//   SettingsStore store(SettingsStore::DefaultDataDirectory());
//   store.SetInt("TowerLevel", 3);
//   { auto batch = store.Batch(); store.SetInt("a", 1); store.SetInt("b", 2); }  // one transaction
//
// A damaged or foreign file, or a directory, link or FIFO in its place, is renamed aside (never deleted) and
// the last good copy ("settings.db.bak") restored; a missing file is restored from it too. When the file
// cannot be written (read-only folder, full disk, another running copy holds the lock, the file replaced
// while the game runs) the game keeps running on the values in memory, IsSaving() turns false and a warning
// says that progress is not being saved.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class SettingKind { Int, Float, String };

// The index of the alternative matches SettingKind.
using SettingValue = std::variant<int, float, std::string>;

struct SettingEntry {
  std::string key;
  SettingValue value;
  SettingKind Kind() const { return static_cast<SettingKind>(value.index()); }
};

// How the store reaches its file; tests use it to simulate a folder they cannot make read-only as root.
struct SettingsStoreOptions {
  bool openDatabaseReadOnly = false;  // open "settings.db" with SQLite's read-only flag
};

class SettingsStore {
 public:
  // Scoped group of writes committed as one transaction when Commit() is called or the scope ends.
  // Batches nest: only the outermost one commits.
  class BatchScope {
   public:
    explicit BatchScope(SettingsStore& store);
    ~BatchScope();
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;
    void Commit();

   private:
    SettingsStore* _store;
  };

  // Opens (or creates) "settings.db" in dataDirectory, creating the directory if needed.
  explicit SettingsStore(std::filesystem::path dataDirectory, SettingsStoreOptions options = {});
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // $XDG_DATA_HOME/satchel-siege, else ~/.local/share/satchel-siege.
  static std::filesystem::path DefaultDataDirectory();
  // The process-wide store that game code reaches statically; may be null. Not owned; cleared when that
  // store closes.
  static SettingsStore* Current();
  static void SetCurrent(SettingsStore* store);

  // A write of another kind replaces the value; a read of another kind returns the default.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  // Removes every key in one transaction.
  void DeleteAll();
  // Every write is already committed; after a failed write this tries to store the values in memory again.
  void Save();

  [[nodiscard]] BatchScope Batch() { return BatchScope(*this); }

  // Every entry ordered by key, for the state dump.
  std::vector<SettingEntry> Entries() const;
  // False while writes stay in memory only (read-only folder, full disk, another copy holds the lock).
  bool IsSaving() const { return _state == State::Saving; }
  const std::filesystem::path& DatabasePath() const { return _databasePath; }

 private:
  enum class State { Saving, WriteFailed, ReadOnly };
  enum class Recovery { Restored, Fresh, Failed };
  using ValueMap = std::map<std::string, SettingValue, std::less<>>;

  void OpenFile();
  bool AcquireLock();
  void LoadReadOnlyCopy();
  void LoadFrom(sqlite3* db);
  void OpenWritable();
  sqlite3* OpenSoundFile();
  sqlite3* ReplaceMissing();
  sqlite3* ReplaceDamaged(const std::string& problem);
  sqlite3* OpenRecovered(Recovery recovery);
  Recovery RestoreGoodCopy();
  void LoadGoodCopy();
  bool PrepareStatements();
  void LoadValues();
  static void ReadValues(sqlite3* db, ValueMap& values);
  void KeepGoodCopy();
  bool GoodCopyHoldsTheValues() const;
  std::filesystem::path GoodCopyPath() const;
  int WriteFlags() const;
  void RememberFileIdentity();
  bool FileStillInPlace() const;
  bool ReadyToWrite();
  void Close();

  void Write(std::string_view key, SettingValue value);
  void Committed(std::string change);
  bool PersistValue(std::string_view key, const SettingValue& value);
  bool Run(sqlite3_stmt* statement);
  bool Execute(const char* sql);
  void BeginBatch();
  void EndBatch();
  void StopSaving(std::string reason);
  bool RewriteAll();

  std::filesystem::path _directory;
  std::filesystem::path _databasePath;
  SettingsStoreOptions _options;
  ValueMap _values;
  State _state = State::ReadOnly;
  int _lockFd = -1;
  int _batchDepth = 0;
  bool _transactionOpen = false;
  std::vector<std::string> _pendingChanges;  // this batch's writes, told once it commits
  bool _goodCopyDue = false;  // the file was already there and sound, so it may become the good copy
  uint64_t _fileDevice = 0;   // identity of the file the connection writes to
  uint64_t _fileInode = 0;
  sqlite3* _db = nullptr;
  sqlite3_stmt* _upsert = nullptr;
  sqlite3_stmt* _deleteOne = nullptr;
  sqlite3_stmt* _deleteAll = nullptr;
};

}  // namespace engine
