/*
 * Checks how the analytics bridge numbers missions and which events it sends, using a recording
 * service and a settings store in a temporary folder. The fixture makes both current before a
 * bridge exists; the bridge then reads CurrentMissionID on its first frame and sends its events to
 * the current service. Completing a mission moves the stored number on, while starting or failing
 * one leaves it alone. The tests read the result from two sides: the recorded events and the value
 * left in the store. They also cover a second bridge in the same scene and a run with no service.
 */
#include "game/flow/VantorController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/analytics/RecordingAnalytics.h"
#include "engine/core/Scene.h"
#include "engine/data/SettingsStore.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

using engine::AnalyticsEvent;

namespace {

class VantorControllerTest : public testing_support::SceneFixture {
 protected:
  VantorControllerTest() : store(std::make_unique<engine::SettingsStore>(folder.Path())) {
    engine::SettingsStore::SetCurrent(store.get());
    engine::AnalyticsService::SetCurrent(&analytics);
  }
  // Both current pointers refer to members of this fixture, so they are cleared before those
  // members are destroyed.
  ~VantorControllerTest() override {
    engine::AnalyticsService::SetCurrent(nullptr);
    engine::SettingsStore::SetCurrent(nullptr);
  }
  VantorController* CreateBridge() {
    auto* bridge = Create("Vantor")->AddComponent<VantorController>();
    StepFrames(1);  // first active: reads the stored number
    return bridge;
  }
  // The mission numbers of the started events and the names of all events, in order.
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const AnalyticsEvent& event : analytics.Events()) {
      // Only an event that carries a mission number gets one appended, so a start reads
      // "MissionStarted 1" and a completion just "MissionCompleted".
      names.push_back(event.missionNumber ? event.name + " " + std::to_string(*event.missionNumber)
                                          : event.name);
      EXPECT_EQ(event.parameters, (engine::AnalyticsParameters{{"missionName", "Battle Started"}}));
    }
    return names;
  }

  // The folder must stay declared before the store, because the store is built from its path and
  // members are initialised in declaration order.
  testing_support::TempDirectory folder;
  std::unique_ptr<engine::SettingsStore> store;
  engine::RecordingAnalytics analytics;
};

// An empty store starts at mission 1. Four starts all report 1, the completion raises the number
// to 2, and the failure leaves it there, so the last start reports 2 again.
TEST_F(VantorControllerTest, CompletedMissionsAdvanceTheNumberAndFailedOnesKeepIt) {
  VantorController* bridge = CreateBridge();
  ASSERT_EQ(VantorController::instance, bridge);
  EXPECT_EQ(analytics.InitializeCount(), 1);
  for (int battle = 0; battle < 4; ++battle) bridge->SendStartMissionEvent();  // three waves and the boss
  bridge->SendMissionCompletedEvent();
  bridge->SendStartMissionEvent();
  bridge->SendMissionFailedEvent();
  bridge->SendStartMissionEvent();
  EXPECT_EQ(EventNames(), (std::vector<std::string>{
                              "MissionStarted 1", "MissionStarted 1", "MissionStarted 1", "MissionStarted 1",
                              "MissionCompleted", "MissionStarted 2", "MissionFailed", "MissionStarted 2"}));
  EXPECT_EQ(store->GetInt("CurrentMissionID"), 2);
}

TEST_F(VantorControllerTest, ANewLaunchContinuesFromTheStoredNumber) {
  store->SetInt("CurrentMissionID", 41);
  VantorController* bridge = CreateBridge();
  bridge->SendStartMissionEvent();
  bridge->SendMissionCompletedEvent();
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"MissionStarted 41", "MissionCompleted"}));
  EXPECT_EQ(store->GetInt("CurrentMissionID"), 42);
}

TEST_F(VantorControllerTest, TheFirstBridgeStaysAndALaterCopyRemovesItself) {
  VantorController* first = CreateBridge();
  engine::GameObject* copy = Create("Vantor (copy)");
  copy->AddComponent<VantorController>();
  EXPECT_EQ(analytics.InitializeCount(), 2);  // every copy sets the service up
  // The copy has already initialised the service, but it is gone from the scene only after this
  // frame.
  StepFrames(1);
  EXPECT_EQ(VantorController::instance, first);
  EXPECT_EQ(scene().Find("Vantor (copy)"), nullptr);
  // Destroying the bridge that holds the static instance must clear it, or it would point to a
  // dead component.
  scene().DestroyImmediate(first->gameObject());
  EXPECT_EQ(VantorController::instance, nullptr);
}

TEST_F(VantorControllerTest, WithoutAServiceEventsAreSkippedWithAWarning) {
  engine::AnalyticsService::SetCurrent(nullptr);
  VantorController* bridge = CreateBridge();
  bridge->SendStartMissionEvent();
  bridge->SendMissionFailedEvent();
  bridge->SendMissionCompletedEvent();
  EXPECT_TRUE(log.Contains("mission started event skipped", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("mission failed event skipped", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("mission completed event skipped", engine::LogLevel::Warning));
  EXPECT_TRUE(analytics.Events().empty());
  // The completion still advances the number from 1 to 2 although its event was skipped: progress
  // doesn't depend on analytics.
  EXPECT_EQ(store->GetInt("CurrentMissionID"), 2);
  scene().DestroyImmediate(bridge->gameObject());
}

}  // namespace
