#include "engine/data/SettingsFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Pragma arguments cannot be bound, so the id is spelled out here and tied to the constant.
static_assert(SettingsFile::kApplicationId == 1397966641 && SettingsFile::kSchemaVersion == 1);
// One transaction commits the ids and the table together. The value column has no declared type,
// so integers, reals and texts are stored as they were bound. Check accepts exactly this layout,
// so a change here needs a matching change there.
constexpr const char* kCreateSchema =
    "BEGIN;"
    "PRAGMA application_id = 1397966641;"
    "PRAGMA user_version = 1;"
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
    "COMMIT;";

// Appends to the file name itself, where operator/ would add a path component: "settings.db" with
// ".new" gives "settings.db.new".
fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

// Extended result codes keep the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int resultCode) {
  int primary = resultCode & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A rename is durable only once its directory is synced.
void SyncDirectory(const fs::path& directory) {
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Errors are ignored, and a name that does not exist is not one. The journal goes too, or SQLite
// could play it back into the next file built under this name.
void RemoveTemporary(const fs::path& temporary) {
  std::error_code ignored;
  fs::remove(temporary, ignored);
  fs::remove(SettingsFile::JournalOf(temporary), ignored);
}

bool RenameIntoPlace(const fs::path& temporary, const fs::path& file) {
  if (std::rename(temporary.c_str(), file.c_str()) != 0) {
    RemoveTemporary(temporary);
    return false;
  }
  SyncDirectory(file.parent_path());
  return true;
}

// Moves from to to unless to exists; false with errno set otherwise.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// The result is 16 characters, the kStampLength that ParseSetAside cuts off.
std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Expects a mode already known not to be a regular file; what is left at the end is a character or
// block device.
const char* OddKindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISLNK(mode)) return "a link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "a device";
}

// Set-aside names are "<file>.corrupt-<stamp>[-n][-journal]"; this orders them by stamp, then counter.
struct SetAsideId {
  // The defaulted comparison goes in declaration order, so stamp must stay first. Its fixed width,
  // with the year leading, makes text order equal time order; the counter is a number so that 10
  // sorts after 2.
  std::string stamp;
  int counter = 1;
  auto operator<=>(const SetAsideId&) const = default;
};

// After the prefix, "<stamp>-2-journal" loses its journal ending and gives {stamp, 2}, the same id
// as the file it belongs to. A bare "<stamp>" keeps counter 1. Only the length of the stamp is
// checked, not its characters.
std::optional<SetAsideId> ParseSetAside(const std::string& name, const std::string& prefix) {
  if (name.rfind(prefix, 0) != 0) return std::nullopt;
  std::string rest = name.substr(prefix.size());
  const std::string journal = "-journal";
  if (rest.size() > journal.size() && rest.ends_with(journal)) rest.resize(rest.size() - journal.size());
  constexpr size_t kStampLength = 16;  // 20261225T094200Z
  if (rest.size() < kStampLength) return std::nullopt;
  SetAsideId id{rest.substr(0, kStampLength)};
  if (rest.size() > kStampLength) {
    if (rest[kStampLength] != '-') return std::nullopt;
    const std::string counter = rest.substr(kStampLength + 1);
    // At most six digits, so std::stoi cannot overflow an int.
    if (counter.empty() || counter.size() > 6 ||
        !std::all_of(counter.begin(), counter.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    id.counter = std::stoi(counter);
  }
  return id;
}

using SetAsideGroups = std::map<SetAsideId, std::vector<fs::path>>;  // a file and its journal per id

// A directory that cannot be read ends the loop early, and the groups found so far are returned.
SetAsideGroups ListSetAside(const fs::path& file) {
  const std::string prefix = file.filename().string() + ".corrupt-";
  SetAsideGroups groups;
  std::error_code error;
  for (fs::directory_iterator entry(file.parent_path().empty() ? "." : file.parent_path(), error), end;
       !error && entry != end; entry.increment(error)) {
    if (auto id = ParseSetAside(entry->path().filename().string(), prefix))
      groups[*id].push_back(entry->path());
  }
  return groups;
}

// Counters continue after the highest one of the stamp, so a new name always sorts as the newest.
int FirstFreeCounter(const SetAsideGroups& groups, const std::string& stamp) {
  int counter = 1;
  for (const auto& [id, paths] : groups) {
    if (id.stamp == stamp) counter = std::max(counter, id.counter + 1);
  }
  return counter;
}

// A directory set aside with something in it stays: fs::remove takes only files, links and empty folders.
void KeepNewestSetAside(const fs::path& file, size_t keep) {
  // The map is sorted, so begin() is the oldest group: with seven groups and keep at 5, the two
  // oldest go. A group leaves the map even if its removal failed, which guarantees that the loop
  // ends.
  SetAsideGroups groups = ListSetAside(file);
  std::error_code error;
  while (groups.size() > keep) {
    for (const fs::path& old : groups.begin()->second) fs::remove(old, error);
    groups.erase(groups.begin());
  }
}

// The defaults mean success, which is why Check can end with an empty initializer.
struct CheckResult {
  SettingsFile::Verdict verdict = SettingsFile::Verdict::Sound;
  std::string problem;
};

// Call this right after the failing SQLite call, because sqlite3_errmsg describes the most recent
// one on the connection.
CheckResult Failure(sqlite3* db, int resultCode) {
  return {IsDamage(resultCode) ? SettingsFile::Verdict::Damaged : SettingsFile::Verdict::Unavailable,
          sqlite3_errmsg(db)};
}

// Runs a query whose first row's first column is the answer; rc receives the failing result code.
bool QueryFirst(sqlite3* db, const char* sql, std::string& text, int& rc) {
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const unsigned char* value = sqlite3_column_text(statement, 0);
      // Copied now because the column's memory goes away with the statement. NULL reads as empty
      // text, and so does a query without rows.
      text = value ? reinterpret_cast<const char*>(value) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      text.clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_OK;
}

// Goes from general to specific: the pages, whose file it is, its version, then its tables. A
// query that fails is sorted by Failure, while an unwanted answer counts as Damaged.
CheckResult Check(sqlite3* db) {
  using Verdict = SettingsFile::Verdict;
  std::string answer;
  int rc = SQLITE_OK;
  // The first read also rolls back a hot journal, so every later answer is about the committed state.
  if (!QueryFirst(db, "PRAGMA quick_check", answer, rc)) return Failure(db, rc);
  if (answer != "ok") return {Verdict::Damaged, "quick_check: " + answer};

  if (!QueryFirst(db, "PRAGMA application_id", answer, rc)) return Failure(db, rc);
  if (answer != std::to_string(SettingsFile::kApplicationId)) {
    return {Verdict::Damaged, "another program's file (application id " + answer + ")"};
  }
  if (!QueryFirst(db, "PRAGMA user_version", answer, rc)) return Failure(db, rc);
  if (answer != std::to_string(SettingsFile::kSchemaVersion)) {
    return {Verdict::Damaged, "unknown settings version " + answer};
  }
  // The primary key brings an automatic index of its own, so that name is let through along with
  // the table. Anything else in the schema makes the count nonzero.
  if (!QueryFirst(db,
                  "SELECT count(*) FROM sqlite_schema WHERE name <> 'settings' AND "
                  "name NOT LIKE 'sqlite_autoindex_settings_%'",
                  answer, rc)) {
    return Failure(db, rc);
  }
  if (answer != "0") return {Verdict::Damaged, "unexpected tables"};
  // The count above is also 0 when the settings table is absent. LIMIT 0 reads no rows but still
  // fails on a missing table or column. That is a plain SQLITE_ERROR, which Failure would call
  // Unavailable, so the verdict is given here directly.
  if (!QueryFirst(db, "SELECT key, kind, value FROM settings LIMIT 0", answer, rc)) {
    return {Verdict::Damaged, std::string("settings table: ") + sqlite3_errmsg(db)};
  }
  return {};
}

}  // namespace

SettingsFile::Opened SettingsFile::OpenChecked(const fs::path& file, int flags) {
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0) {
    // Only ENOENT means Missing. Other errors, such as a denied permission, must not lead the
    // caller to put a new file in place.
    if (errno == ENOENT) return {nullptr, Verdict::Missing, "no such file"};
    return {nullptr, Verdict::Unavailable, std::strerror(errno)};
  }
  // Looked at before opening: opening a FIFO could block, and a link may lead anywhere.
  if (!S_ISREG(status.st_mode))
    return {nullptr, Verdict::Damaged, std::string("not a regular file but ") + OddKindName(status.st_mode)};
  // SQLite would open a file of zero bytes as an empty database; stopping here gives a clearer
  // reason than a wrong application id.
  if (status.st_size == 0) return {nullptr, Verdict::Damaged, "the file is empty"};

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still yields a handle that holds the message and must be closed. The
    // text is copied into the result before the close; without a handle, sqlite3_errstr supplies
    // it.
    Opened failed{nullptr, IsDamage(rc) ? Verdict::Damaged : Verdict::Unavailable,
                  db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
    sqlite3_close(db);
    return failed;
  }
  if (!ApplyConnectionSettings(db)) {
    Opened failed{nullptr, Failure(db, sqlite3_errcode(db)).verdict, sqlite3_errmsg(db)};
    sqlite3_close(db);
    return failed;
  }
  CheckResult checked = Check(db);
  if (checked.verdict != Verdict::Sound) {
    sqlite3_close(db);
    return {nullptr, checked.verdict, checked.problem};
  }
  return {db, Verdict::Sound, {}};
}

bool SettingsFile::ApplyConnectionSettings(sqlite3* db) {
  sqlite3_busy_timeout(db, 2000);
  return sqlite3_exec(db,
                      "PRAGMA journal_mode = DELETE;"
                      "PRAGMA synchronous = EXTRA;"
                      "PRAGMA cell_size_check = ON;",
                      nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SettingsFile::CreateFresh(const fs::path& file) {
  fs::path temporary = WithSuffix(file, ".new");
  RemoveTemporary(temporary);
  sqlite3* db = nullptr;
  bool made = sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                  SQLITE_OK &&
              ApplyConnectionSettings(db) &&
              sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
  // Closed on both paths, and before the rename, so that no connection is open on the temporary
  // name when it changes. Closing a null handle does nothing.
  sqlite3_close(db);
  if (!made) {
    RemoveTemporary(temporary);
    return false;
  }
  return RenameIntoPlace(temporary, file);
}

// The source connection stays open and remains the caller's. The target's old content survives
// until the rename, so a failed copy leaves it as it was.
bool SettingsFile::CopyInto(sqlite3* source, const fs::path& file) {
  fs::path temporary = WithSuffix(file, ".new");
  RemoveTemporary(temporary);
  sqlite3* db = nullptr;
  bool copied = false;
  if (sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
          SQLITE_OK &&
      ApplyConnectionSettings(db)) {
    if (sqlite3_backup* backup = sqlite3_backup_init(db, "main", source, "main")) {
      // -1 copies all pages in one step. Finish must run whatever the step returned, as it frees
      // the backup object, and it can report SQLITE_OK after a busy step, so both results are
      // needed.
      int stepped = sqlite3_backup_step(backup, -1);
      copied = sqlite3_backup_finish(backup) == SQLITE_OK && stepped == SQLITE_DONE;
    }
  }
  sqlite3_close(db);
  if (!copied) {
    RemoveTemporary(temporary);
    return false;
  }
  return RenameIntoPlace(temporary, file);
}

std::optional<fs::path> SettingsFile::SetAside(const fs::path& file) {
  const std::string stamp = UtcStamp();
  const std::string base = ".corrupt-" + stamp;
  const fs::path journal = JournalOf(file);
  std::error_code error;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // present.
  const bool hasFile = fs::exists(fs::symlink_status(file, error));
  const bool hasJournal = fs::exists(fs::symlink_status(journal, error));
  const int first = FirstFreeCounter(ListSetAside(file), stamp);
  for (int attempt = first; attempt < first + 1000; ++attempt) {
    // The first name of a stamp carries no number, matching the default counter in SetAsideId; the
    // next one ends in "-2".
    fs::path aside = WithSuffix(file, attempt == 1 ? base : base + "-" + std::to_string(attempt));
    // Both names must be free, so that a file never ends up grouped with another file's journal.
    if (fs::exists(fs::symlink_status(aside, error)) ||
        fs::exists(fs::symlink_status(JournalOf(aside), error))) {
      continue;
    }
    if (hasFile && !RenameNoReplace(file, aside)) {
      // The name was taken after the test above, so the next counter is tried; any other error
      // would recur and ends the attempt.
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    // A journal left beside a new file would be played back into it, so it must move too.
    if (hasJournal && !RenameNoReplace(journal, JournalOf(aside))) return std::nullopt;
    SyncDirectory(file.parent_path());
    KeepNewestSetAside(file, kSetAsideKept);
    // Also returned when only a journal was there to move, in which case nothing exists under this
    // exact name.
    return aside;
  }
  return std::nullopt;
}

fs::path SettingsFile::JournalOf(const fs::path& file) {
  return WithSuffix(file, "-journal");
}

}  // namespace engine
