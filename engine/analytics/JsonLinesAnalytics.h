#pragma once
// The default analytics sink: appends one JSON object per event, on its own line, to "analytics.jsonl" in
// the data directory:
//   {"time":"2025-01-31T18:04:05.123Z","event":"MissionStarted","mission":3,"parameters":{"missionName":"3"}}
// "mission" appears only with MissionStarted. A file that cannot be written costs one warning, never the
// game.
#include <filesystem>

#include "engine/analytics/AnalyticsService.h"

namespace engine {

class JsonLinesAnalytics : public AnalyticsService {
 public:
  explicit JsonLinesAnalytics(std::filesystem::path dataDirectory);
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  // Opens the file for appending (creating the directory); events before it open the file themselves.
  void Initialize() override;
  void MissionStarted(int number, const AnalyticsParameters& parameters) override;
  void MissionCompleted(const AnalyticsParameters& parameters) override;
  void MissionFailed(const AnalyticsParameters& parameters) override;

  const std::filesystem::path& FilePath() const { return _file; }

 private:
  void Append(const AnalyticsEvent& event);
  void WarnOnce(const std::string& problem);

  std::filesystem::path _directory;
  std::filesystem::path _file;
  int _fd = -1;
  bool _warned = false;
};

}  // namespace engine
