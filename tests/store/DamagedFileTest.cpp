/*
 * Spoils a store's files between two sessions and checks what the next SettingsStore makes of
 * them. The tests share one course: short-lived stores in a temporary directory create settings.db
 * and its good copy settings.db.bak, the test damages or replaces files, and a new store is
 * opened, often under a LogCapture. What stood in the way must turn up under a ".corrupt-" name
 * with its content intact, and the store must work again from the good copy or from nothing. Two
 * parameterized suites cover damaged contents and entries that are not regular files; the single
 * tests cover journals, a damaged good copy and how many set-aside files remain.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"
#include "tests/support/TempDirectory.h"

using namespace engine;
using testing_support::TempDirectory;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed before
// the next line opens the file.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Only the file name is matched, so the directory's own path cannot cause a hit. The result is
// sorted because directory_iterator gives no fixed order.
std::vector<fs::path> FilesContaining(const fs::path& dir, const std::string& fragment) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().find(fragment) != std::string::npos) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Builds another program's SQLite file in place of the store.
void WriteForeignDatabase(const fs::path& file, const char* sql) {
  // Without the removal SQLite would open the existing store, and the SQL would run inside it.
  fs::remove(file);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

struct DamageCase {
  const char* name;
  void (*damage)(const fs::path& file);
};

// The damage ranges from no bytes at all to well-formed databases with other contents. The two
// truncations differ in kind: 60 bytes end inside SQLite's 100-byte header, while 4096 bytes keep
// the header whole.
const DamageCase kDamageCases[] = {
    {"empty", [](const fs::path& f) { WriteBytes(f, ""); }},
    {"truncated inside the header", [](const fs::path& f) { WriteBytes(f, ReadBytes(f).substr(0, 60)); }},
    {"truncated to the first page", [](const fs::path& f) { WriteBytes(f, ReadBytes(f).substr(0, 4096)); }},
    {"bad header",
     [](const fs::path& f) {
       std::string bytes = ReadBytes(f);
       // The replacement is 16 bytes long, just like SQLite's magic string, so only the signature
       // changes and the rest keeps its place.
       bytes.replace(0, 16, "NotADatabase!!!!");
       WriteBytes(f, bytes);
     }},
    {"bit flips in the middle",
     [](const fs::path& f) {
       std::string bytes = ReadBytes(f);
       // Free space inside a page is never read, so the flips land on the header of the middle page.
       const size_t pageSize = 4096, middlePage = bytes.size() / pageSize / 2;
       // A 12288-byte file has 3 pages, so middlePage is 1 and bytes 4096 to 4103 change. XOR with
       // a nonzero mask alters every byte, whatever it held.
       for (size_t i = middlePage * pageSize; i < middlePage * pageSize + 8; ++i) bytes[i] ^= 0x5a;
       WriteBytes(f, bytes);
     }},
    {"text file", [](const fs::path& f) { WriteBytes(f, "languageChoosed=English\nTowerLevel=3\n"); }},
    {"another application id",
     [](const fs::path& f) {
       WriteForeignDatabase(f, "PRAGMA application_id = 42; CREATE TABLE settings(key, kind, value);");
     }},
    {"foreign tables",
     [](const fs::path& f) {
       WriteForeignDatabase(f,
                            "PRAGMA application_id = 1397966641; PRAGMA user_version = 1;"
                            "CREATE TABLE highscores(name TEXT, score INTEGER);");
     }},
};

}  // namespace

class DamagedFileTest : public testing::TestWithParam<std::tuple<DamageCase, bool>> {};

// Runs each kind of damage with and without a good copy to fall back on. The value 7 must come
// back in the first case and be gone in the second, and in both the damaged bytes must survive
// unchanged in the set-aside file.
TEST_P(DamagedFileTest, IsSetAsideAndReplacedByTheLastGoodCopyOrDefaults) {
  const auto& [damageCase, keepGoodCopy] = GetParam();
  TempDirectory dir;
  { SettingsStore(dir.Path()).SetInt("TowerLevel", 7); }
  { SettingsStore store(dir.Path()); }  // this clean open keeps the good copy with the value in it
  const fs::path file = dir / "settings.db";
  if (!keepGoodCopy) fs::remove(dir / "settings.db.bak");
  damageCase.damage(file);
  // Read before the store opens, because recovery moves the file away from this path.
  const std::string damagedBytes = ReadBytes(file);

  Log::SetEcho(false);
  LogCapture log;
  {
    SettingsStore store(dir.Path());
    EXPECT_TRUE(store.IsSaving());
    // The default of -1 was never stored, so it shows that the key is missing rather than reset to
    // some value.
    EXPECT_EQ(store.GetInt("TowerLevel", -1), keepGoodCopy ? 7 : -1);
    EXPECT_EQ(store.Entries().size(), keepGoodCopy ? 1u : 0u);
    // Proves that the recovered store still takes writes; the value is read back by the reopened
    // store below.
    store.SetInt("afterRecovery", 1);
  }
  // Restored before the first ASSERT, which returns from the test on failure and would otherwise
  // leave the echo off for later tests.
  Log::SetEcho(true);

  const std::vector<fs::path> aside = FilesContaining(dir.Path(), ".corrupt-");
  // An ASSERT, because the lines below index aside[0].
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(aside[0]), damagedBytes);
  EXPECT_TRUE(log.Contains(aside[0].string(), LogLevel::Warning));
  EXPECT_TRUE(log.Contains(keepGoodCopy ? "restored the last good copy" : "starting with fresh settings"));

  // A separate capture, so the warnings of the recovery are not counted. The second open must find
  // nothing left to repair.
  LogCapture reopenLog;
  SettingsStore reopened(dir.Path());
  EXPECT_EQ(reopened.GetInt("afterRecovery"), 1);
  EXPECT_EQ(reopenLog.Count(LogLevel::Warning), 0);
}

// Eight kinds of damage times two give 16 tests.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedFileTest,
                         testing::Combine(testing::ValuesIn(kDamageCases), testing::Bool()),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "bad header" with a good copy becomes
                           // "bad_header_withGoodCopy".
                           std::string name = std::get<0>(info.param).name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name + (std::get<1>(info.param) ? "_withGoodCopy" : "_withoutGoodCopy");
                         });

// Each round damages a healthy store and plants a journal carrying the round's number, so a name
// used twice would show up as a lost journal.
TEST(DamagedFileRecoveryTest, TheJournalMovesWithItsFileAndNamesNeverRepeat) {
  TempDirectory dir;
  const fs::path file = dir / "settings.db";
  Log::SetEcho(false);
  for (int round = 0; round < 3; ++round) {
    { SettingsStore store(dir.Path()); }
    WriteBytes(file, "");
    WriteBytes(dir / "settings.db-journal", "journal " + std::to_string(round));
    SettingsStore store(dir.Path());
    EXPECT_TRUE(store.IsSaving());
  }
  Log::SetEcho(true);

  // Three rounds within one second share a time stamp, so the names take a counter instead.
  const std::vector<fs::path> journals = FilesContaining(dir.Path(), "-journal");
  ASSERT_EQ(journals.size(), 3u);
  std::set<std::string> contents;
  for (const fs::path& journal : journals) {
    const std::string name = journal.string();
    EXPECT_NE(name.find("settings.db.corrupt-"), std::string::npos) << name;
    // Cutting the 8 characters of "-journal" must give the name of a set-aside database. SQLite
    // finds a journal by this suffix, so the two stay usable together only if their names still
    // match.
    EXPECT_TRUE(fs::exists(name.substr(0, name.size() - std::string("-journal").size()))) << name;
    contents.insert(ReadBytes(journal));
  }
  EXPECT_EQ(contents, (std::set<std::string>{"journal 0", "journal 1", "journal 2"}));
  EXPECT_FALSE(fs::exists(dir / "settings.db-journal"));
}

// SQLite takes a journal lying beside a database as belonging to it, so a leftover one must be
// gone before a new settings.db is created under that name.
TEST(DamagedFileRecoveryTest, AnOrphanedJournalIsSetAsideBeforeAFreshFileIsMade) {
  TempDirectory dir;
  { SettingsStore(dir.Path()).SetInt("TowerLevel", 2); }
  fs::remove(dir / "settings.db");
  fs::remove(dir / "settings.db.bak");
  WriteBytes(dir / "settings.db-journal", "left over");
  SettingsStore store(dir.Path());
  EXPECT_TRUE(store.IsSaving());
  EXPECT_FALSE(store.HasKey("TowerLevel"));
  EXPECT_FALSE(fs::exists(dir / "settings.db-journal"));
  // With both the store and its copy removed, the journal is the only thing there is to set aside.
  ASSERT_EQ(FilesContaining(dir.Path(), ".corrupt-").size(), 1u);
  EXPECT_EQ(ReadBytes(FilesContaining(dir.Path(), ".corrupt-")[0]), "left over");
}

// When the copy meant for the rescue is unreadable as well, both files must be kept for inspection
// and the store must still open, empty and able to save.
TEST(DamagedFileRecoveryTest, ADamagedGoodCopyIsSetAsideTooAndTheStoreStartsFresh) {
  TempDirectory dir;
  { SettingsStore(dir.Path()).SetInt("TowerLevel", 2); }
  { SettingsStore store(dir.Path()); }
  WriteBytes(dir / "settings.db", "damaged store");
  WriteBytes(dir / "settings.db.bak", "damaged copy");
  Log::SetEcho(false);
  LogCapture log;
  SettingsStore store(dir.Path());
  Log::SetEcho(true);
  EXPECT_TRUE(store.IsSaving());
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_TRUE(log.Contains("starting with fresh settings", LogLevel::Warning));
  std::set<std::string> asideContents;
  for (const fs::path& aside : FilesContaining(dir.Path(), ".corrupt-"))
    asideContents.insert(ReadBytes(aside));
  EXPECT_EQ(asideContents, (std::set<std::string>{"damaged store", "damaged copy"}));
}

namespace {

// A store whose good copy holds TowerLevel 7, as after any earlier session.
void MakeStoreWithGoodCopy(const TempDirectory& dir) {
  { SettingsStore(dir.Path()).SetInt("TowerLevel", 7); }
  { SettingsStore store(dir.Path()); }
}

// The second path passed to make is another temporary directory, which holds what a link points
// at. An asideType of none means that nothing may be set aside.
struct OddEntryCase {
  const char* name;
  void (*make)(const fs::path& file, const fs::path& elsewhere);
  fs::file_type asideType;
};

const OddEntryCase kOddEntries[] = {
    {"missing", [](const fs::path&, const fs::path&) {}, fs::file_type::none},
    {"directory",
     [](const fs::path& f, const fs::path&) {
       fs::create_directory(f);
       WriteBytes(f / "notes.txt", "the player's own file");
     },
     fs::file_type::directory},
    {"dangling link", [](const fs::path& f, const fs::path& e) { fs::create_symlink(e / "gone.db", f); },
     fs::file_type::symlink},
    {"link elsewhere",
     [](const fs::path& f, const fs::path& e) {
       WriteBytes(e / "other.db", "someone else's file");
       fs::create_symlink(e / "other.db", f);
     },
     fs::file_type::symlink},
    {"FIFO", [](const fs::path& f, const fs::path&) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
     fs::file_type::fifo},
};

}  // namespace

class OddStoreEntryTest : public testing::TestWithParam<OddEntryCase> {};

TEST_P(OddStoreEntryTest, IsSetAsideAndTheGoodCopyRestoredWithoutTouchingWhatALinkNames) {
  TempDirectory dir, elsewhere;
  MakeStoreWithGoodCopy(dir);
  fs::remove(dir / "settings.db");
  // The name has to be free by now, since creating a directory, link or FIFO fails on an existing
  // entry.
  GetParam().make(dir / "settings.db", elsewhere.Path());

  Log::SetEcho(false);
  {
    LogCapture log;
    SettingsStore store(dir.Path());
    EXPECT_TRUE(store.IsSaving());
    EXPECT_EQ(store.GetInt("TowerLevel"), 7);
    EXPECT_TRUE(log.Contains("restored the last good copy", LogLevel::Warning));
    store.SetInt("TowerLevel", 8);
  }
  Log::SetEcho(true);

  // symlink_status does not follow links, so a store restored through a link, rather than in its
  // place, would be caught here.
  EXPECT_EQ(fs::symlink_status(dir / "settings.db").type(), fs::file_type::regular);
  EXPECT_EQ(SettingsStore(dir.Path()).GetInt("TowerLevel"), 8);
  const std::vector<fs::path> aside = FilesContaining(dir.Path(), ".corrupt-");
  if (GetParam().asideType == fs::file_type::none) {
    EXPECT_TRUE(aside.empty());
  } else {
    ASSERT_EQ(aside.size(), 1u);
    // The entry itself must have been moved. Following a link would report its target's type
    // instead, or not_found for the dangling one.
    EXPECT_EQ(fs::symlink_status(aside[0]).type(), GetParam().asideType);
  }
  // Only the "link elsewhere" case creates this file; neither the recovery nor the later SetInt
  // may have written through the link.
  if (fs::exists(elsewhere / "other.db")) {
    EXPECT_EQ(ReadBytes(elsewhere / "other.db"), "someone else's file");
  }
  if (GetParam().asideType == fs::file_type::directory) {
    EXPECT_EQ(ReadBytes(aside[0] / "notes.txt"), "the player's own file");
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, OddStoreEntryTest, testing::ValuesIn(kOddEntries), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

// Eight rounds set aside "damage 0" to "damage 7", and the oldest three must be gone. The rounds
// can fall within one second, so the order of age has to hold even among names with the same time
// stamp.
TEST(DamagedFileRecoveryTest, OnlyTheNewestFiveSetAsideFilesAreKept) {
  TempDirectory dir;
  Log::SetEcho(false);
  for (int round = 0; round < 8; ++round) {
    { SettingsStore store(dir.Path()); }
    WriteBytes(dir / "settings.db", "damage " + std::to_string(round));
    SettingsStore store(dir.Path());
  }
  Log::SetEcho(true);
  std::set<std::string> kept;
  for (const fs::path& aside : FilesContaining(dir.Path(), ".corrupt-")) kept.insert(ReadBytes(aside));
  EXPECT_EQ(kept, (std::set<std::string>{"damage 3", "damage 4", "damage 5", "damage 6", "damage 7"}));
}
