#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>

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

class UnwritableStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    SettingsStore store(dir.Path());
    store.SetInt("TowerLevel", 3);
    store.SetFloat("gameSpeedTimeScale", 2.0f);
    Log::SetEcho(false);
  }
  void TearDown() override { Log::SetEcho(true); }

  // The file on disk still holds what was there before.
  void ExpectFileUntouched() {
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
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  }
  ExpectFileUntouched();
}

TEST_F(UnwritableStoreTest, AFullDiskKeepsValuesInMemoryAndSaveWritesThemOnceThereIsRoom) {
  SettingsStore store(dir.Path());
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
  store.Save();
  EXPECT_TRUE(store.IsSaving());
  store.SetInt("afterRoom", 1);

  {
    LogCapture otherLog;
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
  SettingsStore afterBothClosed(dir.Path());
  EXPECT_TRUE(afterBothClosed.IsSaving());
  afterBothClosed.SetInt("TowerLevel", 9);
  EXPECT_EQ(SettingsStore(dir.Path()).GetInt("TowerLevel"), 9);
}
