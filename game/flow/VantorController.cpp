#include "game/flow/VantorController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticResets.h"
#include "engine/data/SettingsStore.h"

namespace {

constexpr const char* kMissionKey = "CurrentMissionID";

const engine::StaticResets::Registrar kReset{[] { VantorController::instance = nullptr; }};

}  // namespace

void VantorController::Awake() {
  // Every copy sets the service up, the duplicate about to go included; setting up twice is harmless.
  if (engine::AnalyticsService* service = engine::AnalyticsService::Current()) {
    service->Initialize();
  } else {
    engine::Log::Warning("No analytics service is set up; mission events will be skipped.");
  }
  // The engine keeps one scene for the whole run, so the bridge outlives everything without further ado.
  if (instance != nullptr && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
}

void VantorController::Start() {
  if (instance != this) return;
  if (const engine::SettingsStore* store = engine::SettingsStore::Current())
    _currentMissionID = store->GetInt(kMissionKey, 1);
}

void VantorController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void VantorController::SendStartMissionEvent() {
  if (engine::AnalyticsService* service = ServiceFor("mission started"))
    service->MissionStarted(_currentMissionID, MissionParameters());
}

void VantorController::SendMissionCompletedEvent() {
  if (engine::AnalyticsService* service = ServiceFor("mission completed"))
    service->MissionCompleted(MissionParameters());
  // The number advances with the mission even when the event could not be sent.
  ++_currentMissionID;
  if (engine::SettingsStore* store = engine::SettingsStore::Current())
    store->SetInt(kMissionKey, _currentMissionID);
}

void VantorController::SendMissionFailedEvent() {
  if (engine::AnalyticsService* service = ServiceFor("mission failed"))
    service->MissionFailed(MissionParameters());
}

const engine::AnalyticsParameters& VantorController::MissionParameters() {
  static const engine::AnalyticsParameters parameters{{"missionName", "Battle Started"}};
  return parameters;
}

engine::AnalyticsService* VantorController::ServiceFor(const char* eventName) {
  engine::AnalyticsService* service = engine::AnalyticsService::Current();
  if (service == nullptr)
    engine::Log::Warning("No analytics service is set up; {} event skipped.", eventName);
  return service;
}
