/*
 * Exercises the settings store on real files in a temporary directory. Tests of persistence write
 * in one scope, let the store close and open another on the same directory, so what they read back
 * came from disk. The commit and batch tests keep the store open instead and count rows through a
 * separate SQLite connection, which sees committed data only. The others cover the good copy that
 * replaces a lost main file, the process-wide current pointer, and how the data directory is
 * chosen and created.
 */
#include "engine/data/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "tests/support/TempDirectory.h"

using namespace engine;
using testing_support::TempDirectory;

namespace {

// Counts the rows another connection sees in the file, to tell what is committed.
int CommittedRows(const std::filesystem::path& file) {
  // A file or table that cannot be read leaves the statement null; stepping it then gives an error
  // code instead of a row, and the result is -1, which no test expects.
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &count, nullptr);
  int rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
  sqlite3_finalize(count);
  sqlite3_close(db);
  return rows;
}

struct ValueCase {
  std::string key;
  SettingValue value;
};

// Plain == would not do for floats: NaN differs from itself and -0.0 equals 0.0, so two NaNs count
// as equal and the sign bit is compared too. The index check comes first because
// std::get<float>(b) throws when b holds another kind.
bool SameValue(const SettingValue& a, const SettingValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* x = std::get_if<float>(&a)) {
    float y = std::get<float>(b);
    return (std::isnan(*x) && std::isnan(y)) || (*x == y && std::signbit(*x) == std::signbit(y));
  }
  return a == b;
}

}  // namespace

TEST(SettingsStoreTest, ValuesOfEveryKindSurviveReopening) {
  using namespace std::string_literals;
  const std::vector<ValueCase> cases = {
      {"CurrentCoins_lowBits", -1},
      {"int max", std::numeric_limits<int>::max()},
      {"int min", std::numeric_limits<int>::min()},
      {"gameSpeedTimeScale", 1.5f},
      {"tiny float", std::numeric_limits<float>::denorm_min()},
      {"negative zero", -0.0f},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"not a number", std::numeric_limits<float>::quiet_NaN()},
      {"languageChoosed", "ChineseSimplified"s},
      {"empty text", ""s},
      {"text with zero byte", "a\0b"s},
      {"it's'); DROP TABLE settings; --", "Ünïcødé 中文 \"quoted\""s},
      {"", "empty key"s},
  };
  TempDirectory dir;
  {
    SettingsStore store(dir.Path());
    for (const ValueCase& c : cases) {
      if (auto* v = std::get_if<int>(&c.value)) store.SetInt(c.key, *v);
      if (auto* v = std::get_if<float>(&c.value)) store.SetFloat(c.key, *v);
      if (auto* v = std::get_if<std::string>(&c.value)) store.SetString(c.key, *v);
    }
  }
  SettingsStore reopened(dir.Path());
  for (const ValueCase& c : cases) {
    ASSERT_TRUE(reopened.HasKey(c.key)) << c.key;
    // Read through Entries, which shows the stored kind as well; a typed getter would only give
    // its default if the value had come back as another kind.
    std::optional<SettingValue> read;
    for (const SettingEntry& entry : reopened.Entries()) {
      if (entry.key == c.key) read = entry.value;
    }
    ASSERT_TRUE(read.has_value()) << c.key;
    EXPECT_TRUE(SameValue(*read, c.value)) << c.key;
  }
  EXPECT_EQ(reopened.GetInt("int min"), std::numeric_limits<int>::min());
  EXPECT_EQ(reopened.GetString("text with zero byte"), "a\0b"s);
  EXPECT_EQ(reopened.Entries().size(), cases.size());
}

TEST(SettingsStoreTest, AWriteOfAnotherKindReplacesAndReadsOfAnotherKindGiveTheDefault) {
  TempDirectory dir;
  {
    SettingsStore store(dir.Path());
    store.SetInt("qualitySettings", 3);
    store.SetString("qualitySettings", "Ultra");
    EXPECT_EQ(store.GetInt("qualitySettings", 7), 7);
    EXPECT_EQ(store.GetFloat("qualitySettings", 2.5f), 2.5f);
    store.SetFloat("speed", 2.0f);
    store.SetInt("speed", 4);
  }
  SettingsStore store(dir.Path());
  EXPECT_EQ(store.GetString("qualitySettings"), "Ultra");
  EXPECT_EQ(store.GetInt("qualitySettings", 7), 7);
  EXPECT_EQ(store.GetInt("speed"), 4);
  EXPECT_EQ(store.GetFloat("speed", -1.0f), -1.0f);
  EXPECT_EQ(store.GetString("speed", "none"), "none");
  ASSERT_EQ(store.Entries().size(), 2u);
  // Relies on Entries listing qualitySettings before speed; another order would swap the two
  // kinds.
  EXPECT_EQ(store.Entries()[0].Kind(), SettingKind::String);
  EXPECT_EQ(store.Entries()[1].Kind(), SettingKind::Int);
  EXPECT_EQ(store.GetInt("missing", 9), 9);
  EXPECT_FALSE(store.HasKey("missing"));
}

TEST(SettingsStoreTest, DeletionsPersist) {
  TempDirectory dir;
  {
    SettingsStore store(dir.Path());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    store.DeleteKey("never written");
  }
  {
    SettingsStore store(dir.Path());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    store.DeleteAll();
    store.SetInt("after", 3);
  }
  SettingsStore store(dir.Path());
  ASSERT_EQ(store.Entries().size(), 1u);
  EXPECT_EQ(store.GetInt("after"), 3);
}

TEST(SettingsStoreTest, EveryWriteIsCommittedWhenItReturns) {
  TempDirectory dir;
  SettingsStore store(dir.Path());
  store.SetInt("a", 1);
  // The store is still open, so SetInt itself must have committed the row, not Save or the
  // destructor.
  EXPECT_EQ(CommittedRows(store.DatabasePath()), 1);
  store.SetString("b", "x");
  store.Save();
  EXPECT_EQ(CommittedRows(store.DatabasePath()), 2);
}

TEST(SettingsStoreTest, ABatchCommitsOnceWhenTheOutermostScopeEnds) {
  TempDirectory dir;
  SettingsStore store(dir.Path());
  store.SetInt("old", 1);
  {
    auto batch = store.Batch();
    store.SetInt("coins_lowBits", 5);
    {
      auto inner = store.Batch();
      store.SetInt("coins_highBits", 6);
      // Ends only the inner scope: the file still shows the single row "old" until the outer scope
      // closes, and then 2 rows, the two coin halves.
      inner.Commit();
    }
    store.DeleteKey("old");
    EXPECT_EQ(store.GetInt("coins_highBits"), 6);  // reads see the batch at once
    EXPECT_EQ(CommittedRows(store.DatabasePath()), 1);
  }
  EXPECT_EQ(CommittedRows(store.DatabasePath()), 2);

  auto batch = store.Batch();
  store.DeleteAll();
  store.SetInt("fresh", 1);
  EXPECT_EQ(CommittedRows(store.DatabasePath()), 2);
  batch.Commit();
  EXPECT_EQ(CommittedRows(store.DatabasePath()), 1);
  batch.Commit();  // a second commit of the same scope does nothing
  // The batch object is still alive but already committed, so this write commits by itself and
  // takes the count from 1 to 2.
  store.SetInt("later", 2);
  EXPECT_EQ(CommittedRows(store.DatabasePath()), 2);
}

// A clean open keeps a good copy of the store, rewritten (a new file renamed into place) only when the store
// holds other values than the copy: an unchanged start makes no copy and so waits on no disk sync for it.
TEST(SettingsStoreTest, TheGoodCopyIsRewrittenOnlyWhenTheStoreHoldsOtherValues) {
  TempDirectory dir;
  // Gives the copy's inode number, or 0 when there is no copy. A replacement exists beside the old
  // file until the rename, so the two cannot share a number.
  const auto goodCopyInode = [&] {
    struct stat status {};
    return ::stat((dir / "settings.db.bak").c_str(), &status) == 0 ? status.st_ino : 0;
  };
  { SettingsStore(dir.Path()).SetInt("TowerLevel", 3); }
  { SettingsStore store(dir.Path()); }
  const auto first = goodCopyInode();
  ASSERT_NE(first, 0u);
  { SettingsStore store(dir.Path()); }
  EXPECT_EQ(goodCopyInode(), first) << "the same values: the copy stays as it is";

  { SettingsStore(dir.Path()).SetInt("TowerLevel", 4); }
  { SettingsStore store(dir.Path()); }
  EXPECT_NE(goodCopyInode(), first) << "another value: a new copy";
  std::filesystem::remove(dir / "settings.db");
  Log::SetEcho(false);
  const SettingsStore restored(dir.Path());
  Log::SetEcho(true);
  EXPECT_EQ(restored.GetInt("TowerLevel"), 4) << "the copy holds the newer value";
}

TEST(SettingsStoreTest, CurrentStoreIsClearedWhenItCloses) {
  TempDirectory dir;
  {
    SettingsStore store(dir.Path());
    SettingsStore::SetCurrent(&store);
    EXPECT_EQ(SettingsStore::Current(), &store);
  }
  // The test never resets the pointer, so the closing store must, or Current would point at a
  // destroyed object.
  EXPECT_EQ(SettingsStore::Current(), nullptr);
}

TEST(SettingsStoreTest, DefaultDataDirectoryFollowsXdgDataHome) {
  struct Case {
    const char* xdg;  // null: unset
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"/srv/data", "/srv/data/satchel-siege"},
      {nullptr, "/home/player/.local/share/satchel-siege"},
      {"", "/home/player/.local/share/satchel-siege"},
      {"relative/dir", "/home/player/.local/share/satchel-siege"},
  };
  // The environment belongs to the whole process, so both variables are put back at the end. The
  // optional keeps unset apart from empty, and the strings are copied because setenv can
  // invalidate what getenv returned. The check in the loop is an EXPECT, as a failed ASSERT would
  // return before the restoring lines.
  std::optional<std::string> savedXdg, savedHome;
  if (const char* v = std::getenv("XDG_DATA_HOME")) savedXdg = v;
  if (const char* v = std::getenv("HOME")) savedHome = v;
  setenv("HOME", "/home/player", 1);
  for (const Case& c : cases) {
    if (c.xdg) {
      setenv("XDG_DATA_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(SettingsStore::DefaultDataDirectory(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  savedXdg ? setenv("XDG_DATA_HOME", savedXdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
  savedHome ? setenv("HOME", savedHome->c_str(), 1) : unsetenv("HOME");
}

TEST(SettingsStoreTest, CreatesMissingDataDirectory) {
  TempDirectory dir;
  { SettingsStore(dir / "nested/deeper").SetInt("TowerLevel", 4); }
  // Each temporary store closes at the end of its statement, so this one opens after the writer
  // has closed.
  EXPECT_EQ(SettingsStore(dir / "nested/deeper").GetInt("TowerLevel"), 4);
}
