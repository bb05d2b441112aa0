// Power-loss trials: the power fails at a random file operation while the game writes its coins (two
// halves in one batch), its levels, or wipes everything; what reached the disk is then cut back to what a
// disk could hold, and the next start must find a sound store with every write that returned committed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>

#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/StoredInt64.h"
#include "tests/store/CrashVfs.h"
#include "tests/support/TempDirectory.h"

using namespace engine;
using testing_support::CrashVfs;
using testing_support::TempDirectory;

namespace {

enum class PairWrites { OneBatch, SplitCommits };

struct Progress {
  std::optional<int> lowBits, highBits, level;
  bool operator==(const Progress&) const = default;
};

// The high half is a function of the low one, so halves from two different writes never pass as a pair.
int HighBitsFor(int low) {
  return static_cast<int>(static_cast<uint32_t>(low) * 2654435761u ^ 0x9e3779b9u);
}

bool HalvesAgree(const Progress& p) {
  if (p.lowBits.has_value() != p.highBits.has_value()) return false;
  return !p.lowBits || HighBitsFor(*p.lowBits) == *p.highBits;
}

Progress Read(const SettingsStore& store) {
  Progress found;
  if (store.HasKey("CurrentCoins_lowBits")) found.lowBits = store.GetInt("CurrentCoins_lowBits");
  if (store.HasKey("CurrentCoins_highBits")) found.highBits = store.GetInt("CurrentCoins_highBits");
  if (store.HasKey("TowerLevel")) found.level = store.GetInt("TowerLevel");
  return found;
}

// One write of the game; returns the progress it leaves.
Progress WriteStep(SettingsStore& store, Progress progress, std::mt19937& random, PairWrites mode) {
  const int kind = std::uniform_int_distribution<int>(0, 9)(random);
  const int value = std::uniform_int_distribution<int>(1, 1 << 30)(random);
  if (kind < 6) {
    const int64_t coins = (static_cast<int64_t>(static_cast<uint32_t>(HighBitsFor(value))) << 32) | value;
    if (mode == PairWrites::OneBatch) {
      SetInt64(store, "CurrentCoins", coins);
    } else {
      store.SetInt("CurrentCoins_lowBits", value);
      store.SetInt("CurrentCoins_highBits", HighBitsFor(value));
    }
    progress.lowBits = value;
    progress.highBits = HighBitsFor(value);
  } else if (kind < 9) {
    store.SetInt("TowerLevel", value);
    progress.level = value;
  } else {
    store.DeleteAll();
    progress = {};
  }
  return progress;
}

struct TrialCounts {
  int trials = 0;
  int powerFailures = 0;
  int inFlightCommitted = 0;  // the write cut by the failure had reached the disk: allowed
  int corruptStores = 0;
  int lostWrites = 0;
  int mismatchedHalves = 0;
};

TrialCounts RunTrials(int trials, uint32_t seed, PairWrites mode) {
  std::mt19937 random(seed);
  CrashVfs vfs;
  TrialCounts counts;
  for (int trial = 0; trial < trials; ++trial, ++counts.trials) {
    TempDirectory dir;
    Progress committed;
    {
      SettingsStore first(dir.Path());
      committed = WriteStep(first, committed, random, mode);
    }
    Progress inFlight = committed;
    {
      SettingsStore store(dir.Path());
      vfs.Arm(std::uniform_int_distribution<int>(0, 80)(random));
      for (int step = 0; step < 8 && store.IsSaving(); ++step) {
        const Progress next = WriteStep(store, committed, random, mode);
        if (store.IsSaving()) {
          committed = next;
        } else {
          inFlight = next;
        }
      }
      if (store.IsSaving()) inFlight = committed;
    }
    if (vfs.PowerFailed()) ++counts.powerFailures;
    vfs.Reboot(random);

    LogCapture log;
    SettingsStore restarted(dir.Path());
    const Progress found = Read(restarted);
    if (log.Count(LogLevel::Warning) > 0 || !restarted.IsSaving()) ++counts.corruptStores;
    if (!HalvesAgree(found)) {
      ++counts.mismatchedHalves;
    } else if (found != committed && found == inFlight) {
      ++counts.inFlightCommitted;
    } else if (found != committed) {
      ++counts.lostWrites;
    }
  }
  return counts;
}

}  // namespace

TEST(PowerLossTest, NoTrialLeavesACorruptStoreALostWriteOrMismatchedCoinHalves) {
  Log::SetEcho(false);
  const TrialCounts counts = RunTrials(500, 20261225, PairWrites::OneBatch);
  Log::SetEcho(true);
  EXPECT_EQ(counts.corruptStores, 0);
  EXPECT_EQ(counts.lostWrites, 0);
  EXPECT_EQ(counts.mismatchedHalves, 0);
  EXPECT_GT(counts.powerFailures, 400) << "most trials must lose power mid-write to test anything";
  std::printf(
      "power loss: %d trials, %d power failures, %d cut writes had committed, %d corrupt, %d lost, "
      "%d mismatched\n",
      counts.trials, counts.powerFailures, counts.inFlightCommitted, counts.corruptStores, counts.lostWrites,
      counts.mismatchedHalves);
}

// The same trials against halves committed one by one must find torn pairs, or the trials prove nothing.
TEST(PowerLossTest, FindsMismatchedHalvesWhenTheyAreCommittedSeparately) {
  Log::SetEcho(false);
  const TrialCounts counts = RunTrials(150, 7, PairWrites::SplitCommits);
  Log::SetEcho(true);
  EXPECT_GT(counts.mismatchedHalves, 0);
  EXPECT_EQ(counts.corruptStores, 0);
  std::printf("split halves: %d of %d trials left mismatched halves\n", counts.mismatchedHalves,
              counts.trials);
}
