// Kills a child process that writes progress at random moments and checks what survives. Each step of the
// child has a number; every value it writes is derived from that number, and it reports each step after the
// write returned. After the kill the store must hold the state after the last reported step, or after the
// one step that may have committed unreported, and never a coin balance whose halves disagree.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/SettingsStore.h"
#include "tests/support/TempDirectory.h"

using namespace engine;
using testing_support::TempDirectory;
namespace fs = std::filesystem;

namespace {

enum class PairWrites { OneBatch, SplitCommits };

constexpr int64_t kReady = -1;

struct StoredProgress {
  std::optional<int> lowBits, highBits, level;
  bool operator==(const StoredProgress&) const = default;
};

int LowBitsFor(int64_t step) {
  return static_cast<int>(step);
}
// The high half is a different function of the step, so halves from two steps never pass as a pair.
int HighBitsFor(int64_t step) {
  return static_cast<int>(static_cast<uint32_t>(step) * 2654435761u ^ 0x9e3779b9u);
}

bool HalvesAgree(const StoredProgress& p) {
  if (p.lowBits.has_value() != p.highBits.has_value()) return false;
  return !p.lowBits || HighBitsFor(static_cast<uint32_t>(*p.lowBits)) == *p.highBits;
}

enum class StepKind { Coins, Level, DeleteAll };

StepKind KindOf(int64_t step) {
  if (step % 41 == 0) return StepKind::DeleteAll;
  return step % 4 == 0 ? StepKind::Level : StepKind::Coins;
}

void Apply(StoredProgress& progress, int64_t step) {
  switch (KindOf(step)) {
    case StepKind::Coins:
      progress.lowBits = LowBitsFor(step);
      progress.highBits = HighBitsFor(step);
      break;
    case StepKind::Level:
      progress.level = static_cast<int>(step);
      break;
    case StepKind::DeleteAll:
      progress = {};
      break;
  }
}

void WriteStep(SettingsStore& store, int64_t step, PairWrites mode) {
  switch (KindOf(step)) {
    case StepKind::Coins:
      if (mode == PairWrites::OneBatch) {
        auto batch = store.Batch();
        store.SetInt("coins_lowBits", LowBitsFor(step));
        store.SetInt("coins_highBits", HighBitsFor(step));
      } else {
        store.SetInt("coins_lowBits", LowBitsFor(step));
        store.SetInt("coins_highBits", HighBitsFor(step));
      }
      break;
    case StepKind::Level:
      store.SetInt("TowerLevel", static_cast<int>(step));
      break;
    case StepKind::DeleteAll:
      store.DeleteAll();
      break;
  }
}

[[noreturn]] void RunChild(const fs::path& dir, int reportFd, int64_t firstStep, PairWrites mode) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  Log::SetEcho(false);
  SettingsStore store(dir);
  auto report = [&](int64_t value) {
    if (write(reportFd, &value, sizeof value) != sizeof value) _exit(1);
  };
  report(kReady);
  for (int64_t step = firstStep; step < firstStep + 100000; ++step) {
    WriteStep(store, step, mode);
    report(step);
  }
  _exit(0);
}

struct KillReport {
  int kills = 0;
  int reportedSteps = 0;
  int unreportedCommits = 0;  // the step in flight had committed: allowed
  int lostWrites = 0;
  int mismatchedPairs = 0;
  int failedChecks = 0;
};

class KillHarness {
 public:
  explicit KillHarness(PairWrites mode) : _mode(mode), _random(std::random_device{}()) {}

  KillReport Run(int kills) {
    { SettingsStore initial(_dir.Path()); }  // the game has run before
    for (int i = 0; i < kills; ++i) KillOnce();
    return _report;
  }

 private:
  void KillOnce() {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int64_t firstStep = _nextStep;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunChild(_dir.Path(), fds[1], firstStep, _mode);
    }
    close(fds[1]);
    std::vector<int64_t> reports = WaitForKillMoment(fds[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    for (int64_t value = 0; read(fds[0], &value, sizeof value) == sizeof value;) reports.push_back(value);
    close(fds[0]);

    StoredProgress expected = _progress;
    int64_t lastReported = 0;
    for (int64_t value : reports) {
      if (value == kReady) continue;
      Apply(expected, value);
      lastReported = value;
      ++_report.reportedSteps;
    }
    const int64_t inFlight = lastReported ? lastReported + 1 : firstStep;
    StoredProgress withInFlight = expected;
    Apply(withInFlight, inFlight);
    _nextStep = inFlight + 1;
    Check(expected, withInFlight);
  }

  // Disks differ a hundredfold in how long a commit takes, so the moment is picked from what this one does:
  // one kill in eight while the child still opens the store, the rest after a few reported writes and part
  // of one more write's time. Returns the reports read meanwhile.
  std::vector<int64_t> WaitForKillMoment(int fd) {
    std::vector<int64_t> reports;
    if (Between(0, 7) == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(Between(1, 4000)));
      return reports;
    }
    auto last = std::chrono::steady_clock::now();
    for (int wanted = Between(0, 3) + 1; wanted > 0; --wanted) {  // the first report is "ready"
      int64_t value = 0;
      if (read(fd, &value, sizeof value) != sizeof value) return reports;
      reports.push_back(value);
      auto now = std::chrono::steady_clock::now();
      if (value != kReady) _writeTime = std::chrono::duration_cast<std::chrono::microseconds>(now - last);
      last = now;
    }
    // Capped so one stalled write on a busy machine does not stretch every later wait.
    const int longest = static_cast<int>(std::clamp<int64_t>(_writeTime.count() * 3 / 2, 200, 20000));
    std::this_thread::sleep_for(std::chrono::microseconds(Between(0, longest)));
    return reports;
  }

  void Check(const StoredProgress& expected, const StoredProgress& withInFlight) {
    ++_report.kills;
    LogCapture log;
    SettingsStore store(_dir.Path());
    StoredProgress found;
    if (store.HasKey("coins_lowBits")) found.lowBits = store.GetInt("coins_lowBits");
    if (store.HasKey("coins_highBits")) found.highBits = store.GetInt("coins_highBits");
    if (store.HasKey("TowerLevel")) found.level = store.GetInt("TowerLevel");
    if (log.Count(LogLevel::Warning) > 0 || HasCorruptFile()) ++_report.failedChecks;
    if (!HalvesAgree(found)) {
      ++_report.mismatchedPairs;
    } else if (found == withInFlight && found != expected) {
      ++_report.unreportedCommits;
    } else if (found != expected) {
      ++_report.lostWrites;
    }
    _progress = found;
  }

  bool HasCorruptFile() const {
    for (const auto& entry : fs::directory_iterator(_dir.Path())) {
      if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    }
    return false;
  }

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }

  PairWrites _mode;
  std::mt19937 _random;
  TempDirectory _dir;
  StoredProgress _progress;
  int64_t _nextStep = 1;
  KillReport _report;
  std::chrono::microseconds _writeTime{1000};
};

}  // namespace

TEST(KillHarnessTest, KillsAtRandomMomentsLoseNoWriteAndNeverSplitAPair) {
  Log::SetEcho(false);
  KillReport report = KillHarness(PairWrites::OneBatch).Run(200);
  Log::SetEcho(true);
  EXPECT_EQ(report.kills, 200);
  EXPECT_EQ(report.lostWrites, 0);
  EXPECT_EQ(report.mismatchedPairs, 0);
  EXPECT_EQ(report.failedChecks, 0);
  EXPECT_GT(report.reportedSteps, 50) << "the kills came too early to test anything";
  std::printf("one batch: %d kills, %d reported steps, %d committed unreported\n", report.kills,
              report.reportedSteps, report.unreportedCommits);
}

// The same harness against a pair written as two commits must find torn pairs, or it proves nothing above.
TEST(KillHarnessTest, FindsMismatchedPairsWhenTheHalvesAreCommittedSeparately) {
  Log::SetEcho(false);
  KillReport report = KillHarness(PairWrites::SplitCommits).Run(100);
  Log::SetEcho(true);
  EXPECT_GT(report.mismatchedPairs, 0);
  EXPECT_EQ(report.lostWrites, 0);
  EXPECT_EQ(report.failedChecks, 0);
  std::printf("split commits: %d of %d kills left mismatched halves\n", report.mismatchedPairs, report.kills);
}
