#pragma once
// File-level care of the settings database, used by SettingsStore: the open-check, fresh creation,
// copies through sqlite3_backup, and setting a damaged file aside. New files are built beside the target
// ("<file>.new") and renamed into place, so a half-made file never carries the real name.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace engine {

class SettingsFile {
 public:
  static constexpr int32_t kApplicationId = 0x53534731;  // "SSG1"
  static constexpr int kSchemaVersion = 1;

  static constexpr size_t kSetAsideKept = 5;  // newest set-aside files kept per file

  enum class Verdict {
    Sound,       // checked and open
    Missing,     // nothing at that name
    Damaged,     // not a database, failed the check, another program's file, or not a regular file at
                 // all (a directory, a link, a FIFO): set it aside
    Unavailable  // could not be read (permissions, I/O, busy): leave it alone
  };
  struct Opened {
    sqlite3* db = nullptr;  // owned by the caller; set only when the verdict is Sound
    Verdict verdict = Verdict::Unavailable;
    std::string problem;
  };

  // Opens file with the given sqlite3_open_v2 flags and checks it: quick_check, application id, schema.
  // Links are never followed, so nothing outside the data directory is read or written through one.
  static Opened OpenChecked(const std::filesystem::path& file, int flags);
  // Pragmas that do not persist in the file and must be set on every connection.
  static bool ApplyConnectionSettings(sqlite3* db);
  // Creates an empty store with the schema at file (which must not exist).
  static bool CreateFresh(const std::filesystem::path& file);
  // Copies the database of source to file, replacing it in one rename.
  static bool CopyInto(sqlite3* source, const std::filesystem::path& file);
  // Renames file and its journal (whichever exist) to "<file>.corrupt-<UTC time>[-n]" without replacing
  // anything, then removes all but the newest kSetAsideKept of them; returns the new name of file, or
  // nothing when the rename failed. A link is moved itself; what it points to is never touched.
  static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file);
  static std::filesystem::path JournalOf(const std::filesystem::path& file);
};

}  // namespace engine
