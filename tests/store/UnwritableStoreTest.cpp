/*
 * Checks that the game keeps its progress when the store cannot write: a read-only file or folder,
 * a full disk, a second copy on the same directory, or a main file that is damaged, missing or
 * replaced during play. In each case the store is expected to go on serving values from memory,
 * report through IsSaving that it is not saving, and log a warning. The tests then inspect the
 * files or open a new store to see what reached the disk. Faults come from a process-wide
 * file-size limit, a small tmpfs mount or direct changes to the files.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"
#include "tests/support/TempDirectory.h"

using namespace engine;
using testing_support::TempDirectory;
namespace fs = std::filesystem;

namespace {

// Tests run as root, where a read-only mode bit stops nothing; a file-size limit makes every write that
// grows a file fail the way a full disk does.
class FullDisk {
 public:
  // SIGXFSZ is ignored before the limit is set, since its default action ends the process;
  // ignored, it lets the write fail with an error. Only the soft limit is lowered, so the
  // destructor may raise it again. It undoes the two in reverse order for the same reason.
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &_saved);
    _savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = _saved;
    tiny.rlim_cur = 1;
    setrlimit(RLIMIT_FSIZE, &tiny);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &_saved);
    std::signal(SIGXFSZ, _savedHandler);
  }

 private:
  rlimit _saved{};
  void (*_savedHandler)(int) = nullptr;
};

// A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A small tmpfs over a folder: a real full disk, and remounted read-only a real read-only folder, even as
// root. Tests skip where mounting is not permitted.
class ScratchMount {
 public:
  explicit ScratchMount(const fs::path& where) : _where(where) {
    _mounted = ::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=256k") == 0;
    // Read at once, because a later library call may overwrite errno.
    if (!_mounted) _error = std::strerror(errno);
  }
  ~ScratchMount() {
    // MNT_DETACH takes the mount out of the tree even if a file on it is still open.
    if (_mounted) ::umount2(_where.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return _mounted; }
  const std::string& Error() const { return _error; }
  bool MakeReadOnly(bool readOnly = true) {
    // Switching to read-only fails while a file on the mount is open for writing, so stores must
    // be closed first.
    return ::mount("tmpfs", _where.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), "size=256k") ==
           0;
  }
  // Fills the disk; the filler's name is returned so that room can be made again.
  fs::path Fill() {
    const fs::path filler = _where / "filler";
    std::ofstream out(filler, std::ios::binary);
    const std::string block(4096, 'x');
    // Ends at the first write that fails, which is when the tmpfs has no room left.
    while (out.write(block.data(), block.size())) {
    }
    return filler;
  }

 private:
  fs::path _where;
  bool _mounted = false;
  std::string _error;
};

// Covers a single write, a batch, a string and a deletion. The deleted key is one that the fixture
// stored, so a lost deletion shows up as a key that is still there. ExpectTypicalProgress must be
// kept in step.
void WriteTypicalProgress(SettingsStore& store) {
  store.SetInt("TowerLevel", 5);
  {
    auto batch = store.Batch();
    store.SetInt("CurrentCoins_lowBits", 100);
    store.SetInt("CurrentCoins_highBits", 1);
  }
  store.SetString("qualitySettings", "Low");
  store.DeleteKey("gameSpeedTimeScale");
}

void ExpectTypicalProgress(const SettingsStore& store) {
  EXPECT_EQ(store.GetInt("TowerLevel"), 5);
  EXPECT_EQ(store.GetInt("CurrentCoins_lowBits"), 100);
  EXPECT_EQ(store.GetInt("CurrentCoins_highBits"), 1);
  EXPECT_EQ(store.GetString("qualitySettings"), "Low");
  EXPECT_FALSE(store.HasKey("gameSpeedTimeScale"));
}

// Every test starts with a closed store that holds two values and with a good copy of them. The
// copy needs the second open in SetUp, because the first session wrote its values after its own
// open.
class UnwritableStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    {
      SettingsStore store(dir.Path());
      store.SetInt("TowerLevel", 3);
      store.SetFloat("gameSpeedTimeScale", 2.0f);
    }
    SettingsStore nextSession(dir.Path());  // keeps the good copy
    Log::SetEcho(false);
  }
  void TearDown() override { Log::SetEcho(true); }

  // The file on disk still holds what was there before.
  void ExpectFileUntouched() {
    // The names are collected before this method opens a store of its own, so they show what the
    // test left behind; an extra file, such as a journal, fails the comparison.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.db", "settings.db.bak", "settings.lock"}));
    SettingsStore reopened(dir.Path());
    EXPECT_EQ(reopened.GetInt("TowerLevel"), 3);
    EXPECT_EQ(reopened.GetFloat("gameSpeedTimeScale"), 2.0f);
    EXPECT_EQ(reopened.Entries().size(), 2u);
  }

  TempDirectory dir;
};

}  // namespace

TEST_F(UnwritableStoreTest, AReadOnlyFileKeepsTheGameRunningInMemory) {
  {
    LogCapture log;
    SettingsStore store(dir.Path(), {.openDatabaseReadOnly = true});
    EXPECT_FALSE(store.IsSaving());
    EXPECT_TRUE(log.Contains("progress is not being saved", LogLevel::Warning));
    EXPECT_EQ(store.GetInt("TowerLevel"), 3);
    WriteTypicalProgress(store);
    ExpectTypicalProgress(store);
    store.Save();
    EXPECT_FALSE(store.IsSaving());
    store.DeleteAll();
    EXPECT_TRUE(store.Entries().empty());
    // The writes, Save and DeleteAll add no further warnings; one per session is the rule.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  }
  ExpectFileUntouched();
}

TEST_F(UnwritableStoreTest, AFullDiskKeepsValuesInMemoryAndSaveWritesThemOnceThereIsRoom) {
  SettingsStore store(dir.Path());
  // Created after the store has opened, so it counts only what the failing writes log.
  LogCapture log;
  {
    FullDisk full;
    WriteTypicalProgress(store);
  }
  EXPECT_FALSE(store.IsSaving());
  EXPECT_TRUE(log.Contains("progress is not being saved", LogLevel::Warning));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  ExpectTypicalProgress(store);
  {
    FullDisk stillFull;
    store.Save();
    EXPECT_FALSE(store.IsSaving());
  }
  // One Save brings over everything held in memory, the deletion included; writes after it commit
  // directly again.
  store.Save();
  EXPECT_TRUE(store.IsSaving());
  store.SetInt("afterRoom", 1);

  {
    LogCapture otherLog;
    // The first store is still open, so this one can only know these values from the file.
    SettingsStore second(dir.Path());
    EXPECT_TRUE(otherLog.Contains("another copy of the game"));
    ExpectTypicalProgress(second);
    EXPECT_EQ(second.GetInt("afterRoom"), 1);
  }
}

TEST_F(UnwritableStoreTest, ASecondCopyOnTheSameDirectoryReadsButNeverWrites) {
  {
    SettingsStore first(dir.Path());
    LogCapture log;
    SettingsStore second(dir.Path());
    EXPECT_TRUE(first.IsSaving());
    EXPECT_FALSE(second.IsSaving());
    EXPECT_TRUE(log.Contains("another copy of the game is using", LogLevel::Warning));
    EXPECT_EQ(second.GetInt("TowerLevel"), 3);
    WriteTypicalProgress(second);
    second.DeleteAll();
    second.Save();
    ExpectFileUntouched();  // a third copy, read-only too
  }
  // Opens after both others have closed, when the directory is free to be written again.
  SettingsStore afterBothClosed(dir.Path());
  EXPECT_TRUE(afterBothClosed.IsSaving());
  afterBothClosed.SetInt("TowerLevel", 9);
  // afterBothClosed is still open, so this temporary store is a second copy and reads the 9 from
  // disk.
  EXPECT_EQ(SettingsStore(dir.Path()).GetInt("TowerLevel"), 9);
}

// With a good copy on disk but no room to put it back, the game runs on its values instead of a fresh file,
// and the good copy stays as it was for the next start.
TEST_F(UnwritableStoreTest, AGoodCopyThatCannotBeRestoredOnAFullDiskStillKeepsTheProgress) {
  // The second round starts from the store that afterRoom restored at the end of the first.
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged store" : "missing store");
    if (damaged) {
      std::ofstream(dir / "settings.db", std::ios::trunc) << "damaged";
    } else {
      fs::remove(dir / "settings.db");
    }
    const std::string goodCopy = ReadBytes(dir / "settings.db.bak");
    {
      LogCapture log;
      FullDisk full;
      SettingsStore store(dir.Path());
      EXPECT_FALSE(store.IsSaving());
      EXPECT_TRUE(log.Contains("progress is not being saved", LogLevel::Warning));
      EXPECT_EQ(store.GetInt("TowerLevel"), 3);
      store.SetInt("TowerLevel", 4);
      store.Save();
    }
    EXPECT_EQ(ReadBytes(dir / "settings.db.bak"), goodCopy);
    SettingsStore afterRoom(dir.Path());
    EXPECT_TRUE(afterRoom.IsSaving());
    // 3 and not 4: the 4 lived only in the memory of the session that could not save.
    EXPECT_EQ(afterRoom.GetInt("TowerLevel"), 3);
    EXPECT_EQ(afterRoom.GetFloat("gameSpeedTimeScale"), 2.0f);
  }
}

// make receives the path just vacated by the store and a folder outside the data directory.
struct Replacement {
  const char* name;
  void (*make)(const fs::path& file, const fs::path& elsewhere);
};

const Replacement kReplacements[] = {
    {"directory", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }},
    {"FIFO", [](const fs::path& f, const fs::path&) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }},
    {"link elsewhere",
     [](const fs::path& f, const fs::path& e) {
       std::ofstream(e / "other.db") << "someone else's file";
       fs::create_symlink(e / "other.db", f);
     }},
    {"nothing", [](const fs::path&, const fs::path&) {}},
};

TEST_F(UnwritableStoreTest, AStoreReplacedWhileTheGameRunsStopsSavingAndTheNextStartKeepsTheProgress) {
  for (const Replacement& replacement : kReplacements) {
    SCOPED_TRACE(replacement.name);
    TempDirectory elsewhere;
    {
      SettingsStore store(dir.Path());
      LogCapture log;
      // An open file follows its inode through a rename, so writes through the old handle could
      // still land in moved.db; the store has to notice that its path no longer leads there.
      fs::rename(dir / "settings.db", elsewhere / "moved.db");
      replacement.make(dir / "settings.db", elsewhere.Path());
      WriteTypicalProgress(store);
      EXPECT_FALSE(store.IsSaving());
      EXPECT_EQ(log.Count(LogLevel::Warning), 1);
      EXPECT_TRUE(log.Contains("progress is not being saved", LogLevel::Warning));
      ExpectTypicalProgress(store);
      store.Save();
      EXPECT_FALSE(store.IsSaving());
    }
    // The moved file got none of the writes made after it left, and a link's target is untouched.
    if (fs::exists(elsewhere / "other.db")) {
      EXPECT_EQ(ReadBytes(elsewhere / "other.db"), "someone else's file");
    }
    // A store opens a directory, not a file, so the moved file is copied into its own folder as
    // settings.db. The fixture never stored qualitySettings, so finding it would mean that a later
    // write got through.
    fs::create_directories(elsewhere / "inspect");
    fs::copy_file(elsewhere / "moved.db", elsewhere / "inspect" / "settings.db");
    EXPECT_EQ(SettingsStore(elsewhere / "inspect").GetString("qualitySettings", "none"), "none");

    SettingsStore next(dir.Path());
    EXPECT_TRUE(next.IsSaving());
    // The original file has been moved away, so these values come from the good copy.
    EXPECT_EQ(next.GetInt("TowerLevel"), 3);
    EXPECT_EQ(next.GetFloat("gameSpeedTimeScale"), 2.0f);
  }
}

TEST(DiskFaultTest, AFullDiskAndAReadOnlyFolderKeepTheGameOnItsProgress) {
  TempDirectory dir;
  // Declared after dir so that it is destroyed first and the mount is gone before the directory is
  // cleaned up.
  ScratchMount disk(dir.Path());
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.Error();
  const std::string kNote(500, 'n');
  Log::SetEcho(false);
  {
    SettingsStore store(dir.Path());
    store.SetInt("TowerLevel", 3);
  }
  {
    SettingsStore store(dir.Path());
    const fs::path filler = disk.Fill();
    LogCapture log;
    // 100 notes of 500 bytes are 50,000 bytes, far more than the small database has spare, so the
    // file must grow on a full disk. They fit in the 256k once the filler is removed.
    for (int note = 0; note < 100; ++note) store.SetString("TowerNote" + std::to_string(note), kNote);
    EXPECT_FALSE(store.IsSaving());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("progress is not being saved", LogLevel::Warning));
    EXPECT_EQ(store.GetString("TowerNote99"), kNote);
    fs::remove(filler);
    store.Save();
    EXPECT_TRUE(store.IsSaving());
  }
  ASSERT_TRUE(disk.MakeReadOnly());
  {
    LogCapture log;
    SettingsStore store(dir.Path());
    EXPECT_FALSE(store.IsSaving());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("progress is not being saved", LogLevel::Warning));
    EXPECT_EQ(store.GetInt("TowerLevel"), 3);
    // Shows that the earlier Save really reached the file, as this store has only the disk to read
    // from.
    EXPECT_EQ(store.GetString("TowerNote99"), kNote);
    store.SetInt("TowerLevel", 4);
    EXPECT_EQ(store.GetInt("TowerLevel"), 4);
  }
  // Without even a lock file, and with the store damaged, the good copy still carries the progress.
  ASSERT_TRUE(disk.MakeReadOnly(false));
  // Removed while the mount is writable; once it is read-only again, the store cannot create a new
  // one.
  fs::remove(dir / "settings.lock");
  std::ofstream(dir / "settings.db", std::ios::trunc) << "damaged";
  ASSERT_TRUE(disk.MakeReadOnly());
  {
    LogCapture log;
    SettingsStore store(dir.Path());
    EXPECT_FALSE(store.IsSaving());
    EXPECT_TRUE(log.Contains("progress is not being saved", LogLevel::Warning));
    // The 4 set in the previous session was never saved, so the copy still says 3.
    EXPECT_EQ(store.GetInt("TowerLevel"), 3);
  }
  Log::SetEcho(true);
}
