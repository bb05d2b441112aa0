/*
 * Plays many seeded runs of the game by starting this same executable once per run, then sums up
 * their records. RunBalance makes a temporary folder, plans the runs, and lets PlayAll keep up to
 * the asked number of children going. Each child writes its record through WriteRunRecord into
 * that folder, and the parent reads it back once the child has ended. A signal stops the starting
 * of runs and kills the children, and then no summary or report is made. The folder must outlive
 * all of this, as it holds the stores, records and output.
 */
#include "app/BalanceRuns.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "app/Options.h"
#include "app/ProgressBar.h"
#include "app/ReportChart.h"
#include "app/RunReport.h"
#include "engine/data/FileWriter.h"

// POSIX leaves it to the program to declare this; StartChild hands it on so that children get the
// parent's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kTailLines = 12;
// 128 plus 2, the number of SIGINT; a stop by SIGTERM returns it as well.
constexpr int kInterruptedExitCode = 130;  // as a shell reports a program stopped by Ctrl-C  // of a failed
                                           // child's output, shown on the terminal

// A folder of our own under the system's temporary folder, removed with everything in it at the end.
class WorkFolder {
 public:
  WorkFolder() {
    std::string pattern = (fs::temp_directory_path() / "satchel-balance-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer itself, so the pattern must be a writable string.
    // On failure _path stays empty, which RunBalance checks before it plans anything.
    if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
  }
  ~WorkFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal there instead of throwing out of the
    // destructor.
    if (!_path.empty()) fs::remove_all(_path, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const fs::path& path() const { return _path; }

 private:
  fs::path _path;
};

// One child's work order. The index is both its place in the plan and the slot of its record in
// PlayedRuns, so the two must stay equal.
struct PlannedRun {
  int index = 0;
  uint64_t seed = 0;
  fs::path dataDirectory;
  fs::path recordPath;
  fs::path outputPath;
  std::optional<int> difficulty;  // to write into the store first: a fresh store, or a campaign's first run
};

// Seeds from the base on, at each asked difficulty in turn (or once at the game's own).
std::vector<PlannedRun> PlanRuns(const Options& options, const fs::path& work) {
  const BalanceOptions& balance = options.balance;
  const uint64_t base = options.seed.value_or(1);
  std::vector<std::optional<int>> difficulties(balance.difficulties.begin(), balance.difficulties.end());
  // One empty entry makes the loop below run once, and ChildArguments then leaves --difficulty
  // out.
  if (difficulties.empty()) difficulties.push_back(std::nullopt);
  std::vector<PlannedRun> runs;
  for (const std::optional<int>& difficulty : difficulties) {
    for (int i = 0; i < balance.runs; ++i) {
      // With --runs 3, --seed 10 and difficulties 1,2, indexes 0 to 2 get seeds 10, 11, 12 at
      // difficulty 1, and indexes 3 to 5 get the same seeds at difficulty 2. The index, not the
      // seed, names the files, so repeated seeds do not collide.
      const int index = static_cast<int>(runs.size());
      const std::string name = "run-" + std::to_string(index);
      // Campaign runs share one data directory, and only the first carries a difficulty: passing
      // it again would overwrite the level the store has reached by then.
      runs.push_back({.index = index,
                      .seed = base + static_cast<uint64_t>(i),
                      .dataDirectory = balance.campaign ? work / "campaign" : work / name,
                      .recordPath = work / (name + ".json"),
                      .outputPath = work / (name + ".log"),
                      .difficulty = !balance.campaign || i == 0 ? difficulty : std::nullopt});
    }
  }
  return runs;
}

std::string FormatFloat(double value) {
  std::ostringstream text;
  // Nine significant digits bring any float back unchanged when the child parses it; a step of
  // 1/60 is written as 0.0166666675.
  text.precision(9);
  text << value;
  return text.str();
}

std::vector<std::string> ChildArguments(const Options& options, const PlannedRun& run) {
  const BalanceOptions& balance = options.balance;
  // The child gets --run-record but not --runs, so RunApplication plays a single run there instead
  // of entering RunBalance again. The cap is passed even when it is the default.
  std::vector<std::string> arguments{"satchel-siege",
                                     "--headless",
                                     "--autoplay",
                                     "--log-level",
                                     "warning",
                                     "--seed",
                                     std::to_string(run.seed),
                                     "--data-dir",
                                     run.dataDirectory.string(),
                                     "--run-record",
                                     run.recordPath.string(),
                                     "--step",
                                     FormatFloat(options.fixedStep),
                                     "--run-time-cap",
                                     FormatFloat(balance.RunTimeCap())};
  if (!options.assetsDirectory.empty())
    arguments.insert(arguments.end(), {"--assets", options.assetsDirectory});
  if (!options.scene.empty()) arguments.insert(arguments.end(), {"--scene", options.scene});
  if (run.difficulty) arguments.insert(arguments.end(), {"--difficulty", std::to_string(*run.difficulty)});
  if (balance.gameSpeed) arguments.insert(arguments.end(), {"--game-speed", FormatFloat(*balance.gameSpeed)});
  return arguments;
}

// Starts a child of this executable with its output in run.outputPath; -1 when it cannot start.
pid_t StartChild(const Options& options, const PlannedRun& run) {
  std::vector<std::string> arguments = ChildArguments(options, run);
  std::vector<char*> argv;
  // These pointers reach into the strings of `arguments`, which must stay alive and unchanged
  // until posix_spawn has returned.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, run.outputPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // File actions run in the order they were added: stdout must already be the output file when
  // stderr is made a copy of it.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  // /proc/self/exe names the running binary wherever it was started from. posix_spawn returns its
  // error number directly, and pid counts only when that is 0.
  const int error = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

std::string Tail(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string tail;
  // With 20 lines this starts at 8 and keeps the last 12. The size is compared first because an
  // unsigned subtraction would wrap for a shorter file.
  for (std::size_t i = lines.size() > kTailLines ? lines.size() - kTailLines : 0; i < lines.size(); ++i)
    tail += "  " + lines[i] + "\n";
  return tail;
}

// The child's record, or an unfinished one when it wrote none that reads.
RunRecord ReadRecord(const PlannedRun& run) {
  try {
    std::ifstream in(run.recordPath);
    if (in) return RunRecord::FromJson(nlohmann::ordered_json::parse(in));
  } catch (const std::exception&) {
  }
  RunRecord record;
  record.seed = run.seed;
  record.difficulty = run.difficulty.value_or(0);
  return record;
}

// Takes the raw status from waitpid, not an exit code; a child stopped by SIGKILL gives "killed by
// signal 9".
std::string DescribeStatus(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

std::string Describe(const RunRecord& record) {
  return "seed " + std::to_string(record.seed) + ": " + std::string(ToString(record.outcome)) + ", " +
         std::to_string(record.wavesCleared) + " waves, " +
         std::to_string(static_cast<int>(record.lengthSeconds)) + " s";
}

using Clock = std::chrono::steady_clock;

// The handler may do little more than store into a volatile sig_atomic_t; 0 means no signal has
// come.
volatile std::sig_atomic_t interruptSignal = 0;  // set by Ctrl-C or a kill while the runs play

// While it lives, SIGINT and SIGTERM only set interruptSignal (and cut the parent's wait short), so the
// parent can stop its children and remove its temporary folder.
class InterruptScope {
 public:
  InterruptScope() {
    interruptSignal = 0;
    // Zeroed, so sa_flags lacks SA_RESTART: a signal makes a blocked waitpid return with EINTR,
    // and PlayAll gets to look at interruptSignal.
    struct sigaction action {};
    action.sa_handler = [](int signal) { interruptSignal = signal; };
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &_previousInt);
    sigaction(SIGTERM, &action, &_previousTerm);
  }
  ~InterruptScope() {
    sigaction(SIGINT, &_previousInt, nullptr);
    sigaction(SIGTERM, &_previousTerm, nullptr);
  }
  InterruptScope(const InterruptScope&) = delete;
  InterruptScope& operator=(const InterruptScope&) = delete;

 private:
  struct sigaction _previousInt {};
  struct sigaction _previousTerm {};
};

struct PlayedRuns {
  std::vector<RunRecord> records;  // in plan order
  bool allFinished = true;
  bool interrupted = false;
  double childSeconds = 0;  // wall-clock seconds the children ran, summed
};

// Plays every planned run, at most `jobs` at once.
PlayedRuns PlayAll(const Options& options, const std::vector<PlannedRun>& plan) {
  PlayedRuns played;
  std::vector<RunRecord>& records = played.records;
  // Sized up front because children end in any order and each writes to its own index; references
  // into it also stay valid, since it does not grow later.
  records.resize(plan.size());
  bool& allFinished = played.allFinished;
  struct Child {
    // Points into the plan, which must stay unchanged while children run.
    const PlannedRun* run;
    Clock::time_point started;
  };
  std::map<pid_t, Child> running;
  ProgressBar progress(static_cast<int>(plan.size()), stderr);
  std::size_t next = 0;
  const InterruptScope interruptScope;
  bool childrenStopped = false;
  // After a signal nothing new starts, but the loop goes on until the children already running
  // have been reaped.
  while ((next < plan.size() && interruptSignal == 0) || !running.empty()) {
    while (next < plan.size() && interruptSignal == 0 &&
           static_cast<int>(running.size()) < options.balance.jobs) {
      const PlannedRun& run = plan[next++];
      const pid_t pid = StartChild(options, run);
      if (pid > 0) {
        running[pid] = {&run, Clock::now()};
        continue;
      }
      std::fprintf(stderr, "\nseed %llu: the run could not be started\n",
                   static_cast<unsigned long long>(run.seed));
      // No record file exists for this run, so it is entered as unfinished. It takes up no job
      // slot, and the inner loop goes straight on to the next run.
      records[run.index] = ReadRecord(run);
      allFinished = false;
      progress.Advance(Describe(records[run.index]));
    }
    if (interruptSignal != 0 && !childrenStopped) {
      for (const auto& [child, unused] : running)
        kill(child, SIGKILL);  // SDL turns SIGTERM into a quit event nobody reads headless
      // The signal is sent once; the killed children then come back through waitpid below like
      // others that failed.
      childrenStopped = true;
    }
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0 && errno == EINTR) continue;
    // When the last starts all failed there is no child to wait for, and waitpid's error ends the
    // loop.
    if (pid <= 0) break;
    const auto found = running.find(pid);
    if (found == running.end()) continue;
    const PlannedRun& run = *found->second.run;
    // Summed over children: four that run side by side for 10 s add 40 s.
    played.childSeconds += std::chrono::duration<double>(Clock::now() - found->second.started).count();
    running.erase(found);
    RunRecord& record = records[run.index] = ReadRecord(run);
    // A readable record is not enough. RunRecordedRun writes it before it returns the cap's exit
    // code, so a capped run has one too; its numbers are kept and its outcome becomes Unfinished.
    const bool exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!exitedCleanly || record.outcome == RunOutcome::Unfinished) {
      allFinished = false;
      record.outcome = RunOutcome::Unfinished;
      const bool capped = WIFEXITED(status) && WEXITSTATUS(status) == kRunReachedCapExitCode;
      const std::string why = capped ? "did not finish within the game-time cap of " +
                                           FormatFloat(options.balance.RunTimeCap()) + " s"
                                     : "failed (" + DescribeStatus(status) + ")";
      std::fprintf(stderr, "\nseed %llu %s; its output ends:\n%s", static_cast<unsigned long long>(run.seed),
                   why.c_str(), Tail(run.outputPath).c_str());
    }
    progress.Advance(Describe(record));
  }
  progress.Finish();
  played.interrupted = interruptSignal != 0;
  return played;
}

// How fast the runs played, on one core: the wall clock differs from machine to machine, so it stays out of
// the report.
void PrintSpeed(const PlayedRuns& played) {
  // Guards the divisions below when no child ran. Ten runs with 30 child seconds and 6000 game
  // seconds give 20 runs a minute and 200 x.
  if (played.childSeconds <= 0) return;
  double gameSeconds = 0;
  for (const RunRecord& record : played.records) gameSeconds += record.lengthSeconds;
  std::printf(
      "%zu runs in %.1f s of child processes: %.1f runs a minute on one core, game time %.0f x the wall "
      "clock\n",
      played.records.size(), played.childSeconds, 60 * played.records.size() / played.childSeconds,
      gameSeconds / played.childSeconds);
}

// Rates and interval bounds are fractions, scaled by 100 for print; the column widths follow the
// header line.
void PrintSummary(const ReportSummary& summary) {
  std::printf("difficulty  runs  wins  win rate  95 %% (Wilson)   median length\n");
  for (const DifficultySummary& entry : summary.byDifficulty)
    std::printf("%10d  %4d  %4d  %7.1f%%  %5.1f%%-%5.1f%%  %8.0f s\n", entry.difficulty, entry.runs,
                entry.wins, 100 * entry.WinRate(), 100 * entry.winRateInterval.low,
                100 * entry.winRateInterval.high, entry.lengthSeconds.median);
  if (summary.unfinishedRuns > 0) std::printf("%d runs did not finish\n", summary.unfinishedRuns);
}

}  // namespace

// Called in the child, where stderr is the run's output file. A false answer makes the child exit
// with 1, which the parent counts as a failed run.
bool WriteRunRecord(const std::string& path, const RunRecord& record) {
  std::string error;
  if (engine::WriteWholeFile(path, record.ToJson().dump(2) + "\n", error)) return true;
  std::fprintf(stderr, "cannot write the run record %s: %s\n", path.c_str(), error.c_str());
  return false;
}

int RunBalance(const Options& options) {
  // Declared first so that it is destroyed last, on every return path, after the records and
  // output in it have been read.
  const WorkFolder work;
  if (work.path().empty()) {
    std::fprintf(stderr, "cannot make a temporary folder for the balance runs\n");
    return 1;
  }
  const PlayedRuns played = PlayAll(options, PlanRuns(options, work.path()));
  if (played.interrupted) {
    std::fprintf(stderr, "Interrupted: the runs were stopped and no report was written\n");
    return kInterruptedExitCode;
  }
  const std::vector<RunRecord>& records = played.records;
  const ReportSummary summary = Summarize(records);
  PrintSummary(summary);
  PrintSpeed(played);
  bool written = true;
  if (!options.balance.reportPath.empty()) {
    std::string error;
    if (!engine::WriteWholeFile(options.balance.reportPath, ReportJson(records, summary).dump(2) + "\n",
                                error)) {
      std::fprintf(stderr, "cannot write the report %s: %s\n", options.balance.reportPath.c_str(),
                   error.c_str());
      // A failed report does not keep the chart from being drawn; it only turns the exit code to
      // 1.
      written = false;
    }
  }
  if (!options.balance.chartPath.empty() && !DrawReportChart(summary, options.balance.chartPath))
    written = false;
  // Success needs both: every run finished, and each file asked for was written.
  return played.allFinished && written ? 0 : 1;
}
