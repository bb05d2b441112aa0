#include "app/Application.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>

#include "app/BalanceRuns.h"
#include "app/ReplayRecorder.h"
#include "app/RunWatcher.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"
#include "app/WindowInput.h"
#include "engine/EngineComponents.h"
#include "engine/analytics/JsonLinesAnalytics.h"
#include "engine/analytics/RecordingAnalytics.h"
#include "engine/audio/MixerAudio.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/data/SettingsStore.h"
#include "engine/fx/FxRenderer.h"
#include "engine/input/InputSystem.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/WindowBackend.h"
#include "engine/render/WindowPlacementSetting.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"
#include "game/Components.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/data/DataValidator.h"
#include "game/data/ReplayArchive.h"
#include "game/flow/ChangeWarriorsToUpperTierController.h"
#include "game/flow/GameManagerController.h"
#include "game/foundation/GameSettings.h"
#include "game/foundation/GlobalVars.h"
#include "game/presentation/SaveProblemNotice.h"

using namespace engine;

namespace {

constexpr float kLongestStep = 1.0f / 3.0f;  // a stall (a dragged window) does not become one huge step
// The whole game: the main menu, and from it the runs.
constexpr const char* kDefaultScene = "Scenes/Game";

// Keeps the events of this run for the state dump while the file sink keeps them for good.
class TeeAnalytics : public AnalyticsService {
 public:
  // `keepForDump`: the events are also kept in memory for the state dump; otherwise they are not, since a
  // long session would hold every event it ever sent.
  TeeAnalytics(const std::filesystem::path& dataDirectory, const SettingsStore& settings, bool keepForDump)
      : _file(dataDirectory,
              [&settings] { return BrindlewoodGames::GameSettings::IsAnalyticsFileOn(settings); }),
        _keepForDump(keepForDump) {}
  void Initialize() override {
    _file.Initialize();
    _record.Initialize();
  }
  void MissionStarted(int number, const AnalyticsParameters& parameters) override {
    _file.MissionStarted(number, parameters);
    if (_keepForDump) _record.MissionStarted(number, parameters);
  }
  void MissionCompleted(const AnalyticsParameters& parameters) override {
    _file.MissionCompleted(parameters);
    if (_keepForDump) _record.MissionCompleted(parameters);
  }
  void MissionFailed(const AnalyticsParameters& parameters) override {
    _file.MissionFailed(parameters);
    if (_keepForDump) _record.MissionFailed(parameters);
  }
  std::optional<std::filesystem::path> LocalFile() const override { return _file.LocalFile(); }
  const RecordingAnalytics& record() const { return _record; }

 private:
  JsonLinesAnalytics _file;
  RecordingAnalytics _record;
  bool _keepForDump;
};

// The game's sound for the length of a run: the audio device with a window, SDL's dummy driver without one
// or when no device opens, and the volume and mute settings from the store.
class GameSound {
 public:
  GameSound(bool silent, SettingsStore& settings)
      : _output(MixerAudio::Open(silent)), _player(_output.get(), &settings) {
    SoundPlayer::SetCurrent(&_player);
  }
  ~GameSound() { SoundPlayer::SetCurrent(nullptr); }
  GameSound(const GameSound&) = delete;
  GameSound& operator=(const GameSound&) = delete;

 private:
  std::unique_ptr<MixerAudio> _output;
  SoundPlayer _player;
};

// Start-up stops on a document that is missing or unreadable; other problems are reported and play goes on.
bool CheckDataAtStartUp() {
  bool fatal = false;
  for (const DataProblem& problem : DataValidator::ForAssets().Validate()) {
    if (problem.keyPath.empty()) {
      Log::Error("{}", problem.Describe());
      fatal = true;
    } else {
      Log::Warning("{}", problem.Describe());
    }
  }
  return !fatal;
}

}  // namespace

int ValidateData() {
  const std::vector<DataProblem> problems = DataValidator::ForAssets().Validate();
  for (const DataProblem& problem : problems) std::printf("%s\n", problem.Describe().c_str());
  return problems.empty() ? 0 : 1;
}

namespace {

// Where frames go: a window, an offscreen surface for screenshots, or nowhere (headless).
struct Display {
  std::unique_ptr<WindowBackend> window;
  std::unique_ptr<OffscreenBackend> offscreen;
  RenderBackend* backend() const {
    if (window) return window.get();
    return offscreen.get();
  }
};

constexpr const char* kWindowIcon = "Sprites/AppIcon";

// Unseen until the settings say where the player left it (ShowWindowWhereLeft).
std::unique_ptr<WindowBackend> OpenWindow() {
  return WindowBackend::Create({.requireDisplay = true, .startHidden = true, .iconResource = kWindowIcon});
}

void ShowWindowWhereLeft(const Display& display, const SettingsStore& settings) {
  if (display.window) display.window->ShowAt(WindowPlacementSetting::Load(settings));
}

// The next start opens the window where the player leaves it now.
void RememberWindow(const Display& display, SettingsStore& settings) {
  if (!display.window) return;
  if (const auto area = display.window->CurrentArea()) WindowPlacementSetting::Save(settings, *area);
}

// A headless run keeps a surface only when something will look at its frames: a screenshot at the end or
// in its script; even then only the frames those screenshots take are drawn (drawing every frame in
// software would be most of the run's time).
Display OpenDisplay(const Options& options, bool scriptTakesScreenshots) {
  Display display;
  if (options.screenWidth > 0 && !options.headless && options.screenshotPath.empty())
    Log::Warning("--screen-size sizes the frame drawn without a window; the window keeps its own size");
  if (options.screenWidth > 0 && (options.headless || !options.screenshotPath.empty()))
    Screen::SetSize(options.screenWidth, options.screenHeight);
  if (!options.screenshotPath.empty() || (options.headless && scriptTakesScreenshots)) {
    display.offscreen = OffscreenBackend::Create(Screen::width(), Screen::height());
  } else if (!options.headless) {
    // SDL falls back to drawing to nowhere when no display answers; a window nobody sees must not run.
    display.window = OpenWindow();
    if (!display.window)
      Log::Error(
          "No window could be opened. Without a display, run with --headless --frames N (or --script "
          "FILE), or --screenshot FILE");
  }
  return display;
}

// The terminal shows the chosen level and up; the log file in the data directory keeps every line. Undone
// when the run ends.
class LogRouting {
 public:
  LogRouting(const Options& options, const std::filesystem::path& dataDirectory)
      : _terminalLevel(Log::terminalLevel()) {
    Log::SetTerminalLevel(options.terminalLogLevel);
    const std::filesystem::path path = dataDirectory / LogFile::kFileName;
    std::string error;
    _file = LogFile::Open(path, {}, error);
    if (_file)
      Log::SetSink(_file.get());
    else
      Log::Warning("Log: cannot write {} ({}); info lines are not kept", path.string(), error);
  }
  ~LogRouting() {
    Log::SetSink(nullptr);
    Log::SetTerminalLevel(_terminalLevel);
  }
  LogRouting(const LogRouting&) = delete;
  LogRouting& operator=(const LogRouting&) = delete;

 private:
  LogLevel _terminalLevel;
  std::unique_ptr<LogFile> _file;
};

// Frames without a window are drawn only here, when a screenshot asks for one: the scene as the last tick
// left it, which is what that tick would have drawn.
bool SaveScreenshot(const Display& display, Scene& scene, const std::string& file) {
  if (!display.offscreen) {
    Log::Error("A screenshot needs the offscreen renderer (--headless or --screenshot)");
    return false;
  }
  if (RenderSystem* render = scene.FindSystem<RenderSystem>()) render->Run(scene);
  return display.offscreen->SavePng(file);
}

// --debug: the developer keys work, through one tool object the scene gains when it has none.
void InstallDebugKeys(Scene& scene) {
  ChangeWarriorsToUpperTierController::keyEnabled = true;
  if (scene.FindObjectOfType<ChangeWarriorsToUpperTierController>(true) == nullptr)
    scene.CreateGameObject("DebugKeys")->AddComponent<ChangeWarriorsToUpperTierController>();
}

// What the frame loop plays besides the window: a script or a replay, and the recorder that keeps it all.
struct FramePlay {
  std::optional<ScriptRunner>& script;
  ReplayRecorder& recorder;
  bool replay = false;    // the script is a recording played back: its steps, not the wall clock's
  float fixedStep = 0;    // a headless frame's step, and a recorded frame's unless it has its own
  float replaySpeed = 1;  // recorded seconds played per wall-clock second in a window
  std::function<bool()> finished = {};  // asked after every frame whether the run is over (balance runs)
};

// Set by SIGINT or SIGTERM in a run without a window (which has no quit event to read): the frame loop ends
// after its frame and the run closes as at its last frame, dump, recording and settings written.
volatile std::sig_atomic_t headlessStopRequested = 0;
extern "C" void RequestHeadlessStop(int) {
  headlessStopRequested = 1;
}

// A window replay catches up at most this many recorded frames per frame it shows.
constexpr int kMostReplayFramesPerShownFrame = 12;

// The frame loop: the window's real frame time (at most 1/3 s), or the fixed step when headless; a replay
// plays every recorded frame with its recorded step, in a window as many a shown frame as its speed asks.
// `play.finished`, when given, ends the loop after the frame at which it answers true.
int RunFrames(Scene& scene, const Options& options, Display& display, FramePlay& play) {
  using Clock = std::chrono::steady_clock;
  std::optional<ScriptRunner>& script = play.script;
  auto last = Clock::now();
  const auto screenshot = [&](const std::string& file) { return SaveScreenshot(display, scene, file); };
  // Without a window a run needs an end: its frame count, its script, or else a single frame.
  const int frameLimit = options.frames > 0 || display.window || script || play.finished ? options.frames : 1;
  // The game's wall clock is the frames' own: a realtime wait of 1.5 s lasts 1.5 s of steps however fast the
  // machine plays them, so headless runs repeat exactly and a window's recording plays back the same.
  double frameSeconds = 0;
  Time::SetRealtimeClock([&frameSeconds] { return frameSeconds; });
  const struct RestoreClock {
    ~RestoreClock() { Time::SetRealtimeClock({}); }
  } restoreClock;
  const WindowInputRouting routing{.feedGame = !play.replay, .onApplicationPause = [&play](bool paused) {
                                     play.recorder.ApplicationPaused(paused);
                                   }};
  // --record rewrites its file this often (in the frames' seconds), so a crash loses at most that much.
  constexpr double kRecordCheckpointSeconds = 30;
  double nextCheckpoint = kRecordCheckpointSeconds;
  const auto checkpointRecording = [&] {
    if (options.recordPath.empty() || frameSeconds < nextCheckpoint) return;
    nextCheckpoint = frameSeconds + kRecordCheckpointSeconds;
    std::string error;
    if (!play.recorder.Save(options.recordPath, error))
      Log::Warning("Cannot write the recording {}: {}", options.recordPath, error);
  };
  RenderSystem* render = scene.FindSystem<RenderSystem>();
  // One frame: the script's input, then the tick. Returns the step it took, or nothing when a replay has
  // played its last recorded frame.
  const auto playFrame = [&](float wallStep, bool draw) -> std::optional<float> {
    const bool scripted = script && script->BeforeFrame(scene, screenshot);
    if (play.replay && !scripted) return std::nullopt;
    const std::optional<float> recorded = script ? script->frameStep() : std::nullopt;
    const float step = recorded ? *recorded : play.replay ? play.fixedStep : wallStep;
    play.recorder.CaptureFrame(step);
    if (!draw && render) render->SetBackend(nullptr);
    scene.Tick(step);
    if (!draw && render) render->SetBackend(display.backend());
    frameSeconds += step;
    checkpointRecording();
    return step;
  };
  double replayOwed = 0;  // recorded seconds a window replay is behind the wall clock times its speed

  for (int frame = 0; frameLimit == 0 || frame < frameLimit;) {
    if (headlessStopRequested && !display.window) {
      Log::Warning("Stopped by a signal after {} frames", frame);
      break;
    }
    float wallStep = play.fixedStep;
    if (display.window) {
      const WindowEvents events =
          PumpWindowEvents(scene, display.window->width(), display.window->height(), routing);
      if (events.quit) break;
      const auto now = Clock::now();
      wallStep = std::min(std::chrono::duration<float>(now - last).count(), kLongestStep);
      last = now;
    }
    if (script && script->Finished() && frameLimit == 0 && !display.window) break;
    if (!play.replay || !display.window) {
      if (!playFrame(wallStep, display.window != nullptr)) break;
      ++frame;
      if (play.finished && play.finished()) break;
      continue;
    }
    replayOwed += double(wallStep) * play.replaySpeed;
    if (replayOwed <= 0) {  // ahead of the wall clock: a fast screen shows no frame before it is due
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    bool ended = false;
    for (int caughtUp = 0; caughtUp < kMostReplayFramesPerShownFrame; ++caughtUp) {
      const bool lastOfShownFrame =
          replayOwed <= 1.5 * play.fixedStep || caughtUp + 1 == kMostReplayFramesPerShownFrame;
      const std::optional<float> step = playFrame(wallStep, lastOfShownFrame);
      if (!step) {
        ended = true;
        break;
      }
      replayOwed -= *step;
      ++frame;
      if (lastOfShownFrame || (frameLimit != 0 && frame >= frameLimit)) break;
    }
    if (ended) break;
    // A machine too slow for the speed plays as fast as it can rather than falling ever further behind.
    replayOwed = std::min(replayOwed, double(play.fixedStep));
  }
  if (!options.screenshotPath.empty() && !SaveScreenshot(display, scene, options.screenshotPath)) return 1;
  if (!options.screenshotPath.empty())
    std::printf("Screenshot written to %s\n", options.screenshotPath.c_str());
  if (script && script->failures() > 0) {
    Log::Error("The script had {} failed steps", script->failures());
    return 1;
  }
  return 0;
}

// A replay plays in a folder of its own, made from the settings the recording began with, so that neither
// the player's progress nor their analytics file hears of it. Removed when the replay ends.
class ReplaySandbox {
 public:
  static std::optional<ReplaySandbox> Make(std::string& error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "satchel-siege-replay-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      error = fmt::format("cannot make a folder for the replay: {}", std::strerror(errno));
      return std::nullopt;
    }
    return ReplaySandbox(pattern);
  }
  ReplaySandbox(ReplaySandbox&& other) noexcept : _folder(std::exchange(other._folder, {})) {}
  ReplaySandbox& operator=(ReplaySandbox&& other) noexcept {
    std::swap(_folder, other._folder);
    return *this;
  }
  ~ReplaySandbox() {
    std::error_code ignored;
    if (!_folder.empty()) std::filesystem::remove_all(_folder, ignored);
  }
  const std::filesystem::path& folder() const { return _folder; }

  // The recorded settings, each as the kind it was stored as, in one write.
  static void Fill(SettingsStore& store, const std::vector<SettingEntry>& entries) {
    const auto batch = store.Batch();
    for (const SettingEntry& entry : entries) {
      std::visit(
          [&](const auto& value) {
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, int>) store.SetInt(entry.key, value);
            if constexpr (std::is_same_v<Value, float>) store.SetFloat(entry.key, value);
            if constexpr (std::is_same_v<Value, std::string>) store.SetString(entry.key, value);
          },
          entry.value);
    }
  }

 private:
  explicit ReplaySandbox(std::filesystem::path folder) : _folder(std::move(folder)) {}
  std::filesystem::path _folder;
};

// The speed a replay plays at: the option, else the player's game speed setting (a replay at 3x plays the
// same recorded frames, three of them for each one shown).
float ReplaySpeed(const Options& options, const std::filesystem::path& dataDirectory) {
  if (options.replaySpeed) return *options.replaySpeed;
  const SettingsStore store(dataDirectory);
  return BrindlewoodGames::GameSettings::NearestGameSpeed(
      store.GetFloat(BrindlewoodGames::GlobalVars::kGameSpeedKey, 1.0f));
}

std::optional<ScriptRunner> LoadScript(const Options& options, int& exitCode) {
  const std::string& path = options.replayPath.empty() ? options.scriptPath : options.replayPath;
  if (path.empty()) return std::nullopt;
  std::string error;
  std::optional<ScriptRunner> script = ScriptRunner::Load(path, error, options.fixedStep);
  if (!script) {
    Log::Error("{}", error);
    exitCode = 2;
  }
  return script;
}

// A child of balance runs (--run-record): one run, followed until it ends and is collected, and its record.
int RunRecordedRun(Scene& scene, const Options& options, Display& display, FramePlay& play) {
  RunWatcher watcher(options.seed.value_or(0), options.balance.RunTimeCap());
  play.finished = [&watcher] { return watcher.Observe(); };
  const int exitCode = RunFrames(scene, options, display, play);
  if (!WriteRunRecord(options.balance.recordPath, watcher.record())) return 1;
  if (watcher.ReachedCap()) {
    Log::Error("The run did not finish within {} game seconds", options.balance.RunTimeCap());
    return kRunReachedCapExitCode;
  }
  return exitCode;
}

// Balance runs start each fresh store at the asked difficulty and play at the asked speed.
void ApplyBalanceSettings(const BalanceOptions& balance, SettingsStore& settings) {
  if (!balance.difficulties.empty())
    settings.SetInt(GameManagerController::kDifficultyKey, balance.difficulties.front());
  if (balance.gameSpeed) BrindlewoodGames::GameSettings::SetGameSpeed(*balance.gameSpeed);
}

}  // namespace

int RunApplication(const Options& options) {
  // Set before anything loads, so a signal that comes early still ends the run in order.
  if (options.headless) {
    std::signal(SIGINT, RequestHeadlessStop);
    std::signal(SIGTERM, RequestHeadlessStop);
  }
  if (!options.assetsDirectory.empty()) Resources::SetRoot(options.assetsDirectory);
  if (options.validateData) return ValidateData();
  if (options.balance.runs > 0) return RunBalance(options);
  const std::filesystem::path dataDirectory = options.dataDirectory.empty()
                                                  ? SettingsStore::DefaultDataDirectory()
                                                  : std::filesystem::path(options.dataDirectory);
  const LogRouting logRouting(options, dataDirectory);
  int loadCode = 0;
  std::optional<ScriptRunner> script = LoadScript(options, loadCode);
  if (loadCode != 0) return loadCode;
  const bool replay = !options.replayPath.empty();
  const ScriptRunner::Start start = script ? script->start() : ScriptRunner::Start{};
  std::optional<ReplaySandbox> sandbox;
  if (replay) {
    std::string error;
    sandbox = ReplaySandbox::Make(error);
    if (!sandbox) {
      Log::Error("{}", error);
      return 1;
    }
    // The frame drawn without a window has the recorded size, so every recorded point lands where it did.
    if (start.screen) Screen::SetSize(start.screen->first, start.screen->second);
  }
  // A recording names the step it was made at; its seconds count in it (--script or --replay).
  const float fixedStep = start.step.value_or(options.fixedStep);
  const std::optional<uint64_t> seed = replay ? start.seed : SessionSeed(options);
  const float replaySpeed = replay ? ReplaySpeed(options, dataDirectory) : 1.0f;

  // The display next: without one the game stops at once, before it loads anything.
  Display display = OpenDisplay(options, script && script->TakesScreenshots());
  if (!display.backend() && !options.headless) return 1;
  if (!CheckDataAtStartUp()) return 1;
  if (seed) Random::InitState(*seed);

  SettingsStore settings(sandbox ? sandbox->folder() : dataDirectory);
  if (sandbox && start.settings) ReplaySandbox::Fill(settings, *start.settings);
  ShowWindowWhereLeft(display, settings);
  const GameSound sound(!display.window, settings);
  SettingsStore::SetCurrent(&settings);
  if (!options.balance.recordPath.empty()) ApplyBalanceSettings(options.balance, settings);
  TeeAnalytics analytics(sandbox ? sandbox->folder() : dataDirectory, settings,
                         !options.dumpStatePath.empty());
  AnalyticsService::SetCurrent(&analytics);
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  // A replay that presses "Save replay" saves into its sandbox: it leaves nothing in the player's folder.
  ReplayRecorder recorder(seed, fixedStep, sandbox ? sandbox->folder() : dataDirectory, settings.Entries());
  ReplayArchive::SetCurrent(&recorder);
  FramePlay play{script, recorder, replay, fixedStep, replaySpeed};
  int exitCode = 0;
  {
    Scene scene;
    scene.GetSystem<InputSystem>();
    scene.GetSystem<EventSystem>();
    if (display.backend() != nullptr) {
      scene.GetSystem<RenderSystem>().SetBackend(display.backend());
      FxRenderer::Install(scene);
      UiRenderer::Install(scene);
    }
    const std::string scenePath = options.scene.empty() ? std::string(kDefaultScene) : options.scene;
    const bool loaded = SceneFile::Load(scene, scenePath);
    if (loaded) SaveProblemNotice::Install(scene);  // tells the player when progress stops being saved
    if (loaded && options.debug) InstallDebugKeys(scene);
    if (loaded && options.autoplay) scene.CreateGameObject("AutoPlayer")->AddComponent<AutoPlayer>();
    if (!loaded) {
      exitCode = 1;
    } else if (!options.balance.recordPath.empty()) {
      exitCode = RunRecordedRun(scene, options, display, play);
    } else {
      exitCode = RunFrames(scene, options, display, play);
    }
    if (!options.dumpStatePath.empty() &&
        !WriteStateDump(options.dumpStatePath, DumpState(scene, &settings, &analytics.record())))
      exitCode = 1;
    if (display.backend() != nullptr) scene.GetSystem<RenderSystem>().SetBackend(nullptr);
  }
  ReplayArchive::SetCurrent(nullptr);
  if (!options.recordPath.empty()) {
    std::string error;
    if (recorder.Save(options.recordPath, error)) {
      Log::Info("Recording of {} frames written to {}", recorder.frameCount(), options.recordPath);
    } else {
      Log::Error("Cannot write the recording {}: {}", options.recordPath, error);
      exitCode = 1;
    }
  }
  if (!sandbox) RememberWindow(display, settings);
  settings.Save();
  AnalyticsService::SetCurrent(nullptr);
  SettingsStore::SetCurrent(nullptr);
  return exitCode;
}
