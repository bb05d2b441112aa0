#include "app/Application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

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
#include "game/data/DataValidator.h"
#include "game/flow/ChangeWarriorsToUpperTierController.h"
#include "game/foundation/GameSettings.h"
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

// A headless run draws only when something will look at the frames: a screenshot at the end or in its
// script. Without either, drawing every frame in software would be most of the run's time.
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

bool SaveScreenshot(const Display& display, const std::string& file) {
  if (!display.offscreen) {
    Log::Error("A screenshot needs the offscreen renderer (--headless or --screenshot)");
    return false;
  }
  return display.offscreen->SavePng(file);
}

// --debug: the developer keys work, through one tool object the scene gains when it has none.
void InstallDebugKeys(Scene& scene) {
  ChangeWarriorsToUpperTierController::keyEnabled = true;
  if (scene.FindObjectOfType<ChangeWarriorsToUpperTierController>(true) == nullptr)
    scene.CreateGameObject("DebugKeys")->AddComponent<ChangeWarriorsToUpperTierController>();
}

// The frame loop: the window's real frame time (at most 1/3 s), or the fixed step when headless.
int RunFrames(Scene& scene, const Options& options, Display& display, std::optional<ScriptRunner>& script) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  const auto screenshot = [&](const std::string& file) { return SaveScreenshot(display, file); };
  // Without a window a run needs an end: its frame count, its script, or else a single frame.
  const int frameLimit = options.frames > 0 || display.window || script ? options.frames : 1;
  // Without a window the game's wall clock is the frames' own: a realtime wait of 1.5 s lasts 1.5 s of
  // fixed steps however fast the machine plays them, so headless runs repeat exactly.
  double headlessSeconds = 0;
  if (!display.window) Time::SetRealtimeClock([&headlessSeconds] { return headlessSeconds; });
  const struct RestoreClock {
    ~RestoreClock() { Time::SetRealtimeClock({}); }
  } restoreClock;
  for (int frame = 0; frameLimit == 0 || frame < frameLimit; ++frame) {
    float step = options.fixedStep;
    if (display.window) {
      const WindowEvents events = PumpWindowEvents(scene, display.window->width(), display.window->height());
      if (events.quit) break;
      const auto now = Clock::now();
      step = std::min(std::chrono::duration<float>(now - last).count(), kLongestStep);
      last = now;
    }
    if (script) {
      if (script->Finished() && frameLimit == 0 && !display.window) break;
      script->BeforeFrame(scene, screenshot);
    }
    scene.Tick(step);
    headlessSeconds += step;
  }
  if (!options.screenshotPath.empty() && !SaveScreenshot(display, options.screenshotPath)) return 1;
  if (!options.screenshotPath.empty())
    std::printf("Screenshot written to %s\n", options.screenshotPath.c_str());
  if (script && script->failures() > 0) {
    Log::Error("The script had {} failed steps", script->failures());
    return 1;
  }
  return 0;
}

}  // namespace

int RunApplication(const Options& options) {
  if (!options.assetsDirectory.empty()) Resources::SetRoot(options.assetsDirectory);
  if (options.validateData) return ValidateData();
  const std::filesystem::path dataDirectory = options.dataDirectory.empty()
                                                  ? SettingsStore::DefaultDataDirectory()
                                                  : std::filesystem::path(options.dataDirectory);
  const LogRouting logRouting(options, dataDirectory);
  std::optional<ScriptRunner> script;
  if (!options.scriptPath.empty()) {
    std::string error;
    script = ScriptRunner::Load(options.scriptPath, error, options.fixedStep);
    if (!script) {
      Log::Error("{}", error);
      return 2;
    }
  }

  // The display next: without one the game stops at once, before it loads anything.
  Display display = OpenDisplay(options, script && script->TakesScreenshots());
  if (!display.backend() && !options.headless) return 1;
  if (!CheckDataAtStartUp()) return 1;
  if (options.seed) Random::InitState(*options.seed);

  SettingsStore settings(dataDirectory);
  ShowWindowWhereLeft(display, settings);
  const GameSound sound(!display.window, settings);
  SettingsStore::SetCurrent(&settings);
  TeeAnalytics analytics(dataDirectory, settings, !options.dumpStatePath.empty());
  AnalyticsService::SetCurrent(&analytics);
  engine::RegisterEngineComponents();
  RegisterGameComponents();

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
    if (!loaded) {
      exitCode = 1;
    } else {
      exitCode = RunFrames(scene, options, display, script);
    }
    if (!options.dumpStatePath.empty() &&
        !WriteStateDump(options.dumpStatePath, DumpState(scene, &settings, &analytics.record())))
      exitCode = 1;
    if (display.backend() != nullptr) scene.GetSystem<RenderSystem>().SetBackend(nullptr);
  }
  RememberWindow(display, settings);
  settings.Save();
  AnalyticsService::SetCurrent(nullptr);
  SettingsStore::SetCurrent(nullptr);
  return exitCode;
}
