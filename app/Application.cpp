#include "app/Application.h"

#include <cstdio>
#include <memory>

#include "app/StateDump.h"
#include "engine/analytics/JsonLinesAnalytics.h"
#include "engine/analytics/RecordingAnalytics.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFile.h"
#include "engine/data/SettingsStore.h"
#include "game/Components.h"
#include "game/data/DataValidator.h"

using namespace engine;

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;

// Keeps the events of this run for the state dump while the file sink keeps them for good.
class TeeAnalytics : public AnalyticsService {
 public:
  explicit TeeAnalytics(const std::filesystem::path& dataDirectory) : _file(dataDirectory) {}
  void Initialize() override {
    _file.Initialize();
    _record.Initialize();
  }
  void MissionStarted(int number, const AnalyticsParameters& parameters) override {
    _file.MissionStarted(number, parameters);
    _record.MissionStarted(number, parameters);
  }
  void MissionCompleted(const AnalyticsParameters& parameters) override {
    _file.MissionCompleted(parameters);
    _record.MissionCompleted(parameters);
  }
  void MissionFailed(const AnalyticsParameters& parameters) override {
    _file.MissionFailed(parameters);
    _record.MissionFailed(parameters);
  }
  const RecordingAnalytics& record() const { return _record; }

 private:
  JsonLinesAnalytics _file;
  RecordingAnalytics _record;
};

// The unit and item templates that the documents name are not shipped yet, so the check of template
// paths stays off until they are (DataValidator's second argument switches it on).
DataValidator MakeValidator() {
  return DataValidator([](const std::string& path) { return Resources::LoadText(path); });
}

// Start-up stops on a document that is missing or unreadable; other problems are reported and play goes on.
bool CheckDataAtStartUp() {
  bool fatal = false;
  for (const DataProblem& problem : MakeValidator().Validate()) {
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
  const std::vector<DataProblem> problems = MakeValidator().Validate();
  for (const DataProblem& problem : problems) std::printf("%s\n", problem.Describe().c_str());
  return problems.empty() ? 0 : 1;
}

int RunApplication(const Options& options) {
  if (!options.assetsDirectory.empty()) Resources::SetRoot(options.assetsDirectory);
  if (options.validateData) return ValidateData();
  if (!CheckDataAtStartUp()) return 1;
  if (options.seed) Random::InitState(*options.seed);

  const std::filesystem::path dataDirectory = options.dataDirectory.empty()
                                                  ? SettingsStore::DefaultDataDirectory()
                                                  : std::filesystem::path(options.dataDirectory);
  SettingsStore settings(dataDirectory);
  SettingsStore::SetCurrent(&settings);
  TeeAnalytics analytics(dataDirectory);
  AnalyticsService::SetCurrent(&analytics);
  ComponentRegistry::RegisterEngineComponents();
  RegisterGameComponents();

  int exitCode = 0;
  {
    Scene scene;
    if (options.scene.empty()) {
      std::printf(
          "Satchel Siege is not assembled yet: only sandbox scenes run (--headless --scene PATH --frames "
          "N).\n");
    } else if (!SceneFile::Load(scene, options.scene)) {
      exitCode = 1;
    } else if (options.headless) {
      for (int frame = 0; frame < options.frames; ++frame) scene.Tick(kFixedStep);
    } else {
      std::printf("The window comes with the renderer; run with --headless --frames N for now.\n");
    }
    if (!options.dumpStatePath.empty() &&
        !WriteStateDump(options.dumpStatePath, DumpState(scene, &settings, &analytics.record())))
      exitCode = 1;
  }
  settings.Save();
  AnalyticsService::SetCurrent(nullptr);
  SettingsStore::SetCurrent(nullptr);
  return exitCode;
}
