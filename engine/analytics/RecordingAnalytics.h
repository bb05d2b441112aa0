#pragma once
// An analytics sink that keeps every event in memory, for tests and the state dump.
#include <vector>

#include "engine/analytics/AnalyticsService.h"

namespace engine {

class RecordingAnalytics : public AnalyticsService {
 public:
  void Initialize() override { ++_initializeCount; }
  void MissionStarted(int number, const AnalyticsParameters& parameters) override;
  void MissionCompleted(const AnalyticsParameters& parameters) override;
  void MissionFailed(const AnalyticsParameters& parameters) override;

  const std::vector<AnalyticsEvent>& Events() const { return _events; }
  int InitializeCount() const { return _initializeCount; }
  void Clear() { _events.clear(); }

 private:
  std::vector<AnalyticsEvent> _events;
  int _initializeCount = 0;
};

}  // namespace engine
