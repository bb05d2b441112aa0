#pragma once
// The game's one link to the analytics service: numbers the player's missions (a mission is one battle)
// and sends an event when a battle starts and when a run ends. The mission number continues across
// launches through the stored key "CurrentMissionID".
//
// The first bridge created stays for the whole run and is reached through `instance`; a later copy (from
// reloading the scene that holds one) destroys its own object at creation.
#include "engine/analytics/AnalyticsService.h"
#include "engine/core/Component.h"

// NOLINTBEGIN(readability-identifier-naming)
class VantorController : public engine::Component {
 public:
  inline static VantorController* instance = nullptr;  // cleared when that bridge is destroyed

  static constexpr const char* kTypeName = "VantorController";

  const char* TypeName() const override { return kTypeName; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Mission started with the current number.
  void SendStartMissionEvent();
  // Mission completed; the number then advances and is stored.
  void SendMissionCompletedEvent();
  // Mission failed; the number stays.
  void SendMissionFailedEvent();

  int MissionNumber() const { return _currentMissionID; }

 private:
  // Every event carries "missionName" = "Battle Started", the completed and failed ones too.
  static const engine::AnalyticsParameters& MissionParameters();
  // The service, or null with a warning that the named event is skipped.
  static engine::AnalyticsService* ServiceFor(const char* eventName);

  int _currentMissionID = 1;
};
// NOLINTEND(readability-identifier-naming)
