/*
 * Turns each mission report into an event at the end of one in-memory list, so events stay in call
 * order; a start carries the mission number, the others carry none.
 */
#include "engine/analytics/RecordingAnalytics.h"

namespace engine {

void RecordingAnalytics::MissionStarted(int number, const AnalyticsParameters& parameters) {
  _events.push_back({AnalyticsEvent::kMissionStarted, number, parameters});
}

void RecordingAnalytics::MissionCompleted(const AnalyticsParameters& parameters) {
  _events.push_back({AnalyticsEvent::kMissionCompleted, std::nullopt, parameters});
}

void RecordingAnalytics::MissionFailed(const AnalyticsParameters& parameters) {
  _events.push_back({AnalyticsEvent::kMissionFailed, std::nullopt, parameters});
}

}  // namespace engine
