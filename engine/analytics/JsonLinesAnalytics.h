#pragma once
// The default analytics sink: appends one JSON object per event, on its own line, to "analytics.jsonl" in
// the data directory:
//   {"time":"2025-01-31T18:04:05.123Z","event":"MissionStarted","mission":3,"parameters":{"missionName":"3"}}
// "mission" appears only with MissionStarted. A file that cannot be written costs one warning, never the
// game.
//
// The player can turn the file off: the switch is asked at every event, so a change applies at once; while
// it says no, the file is neither created nor written. The player may also delete the file (from the
// settings' "Your data" panel, or by hand): the next event notices and starts a new file.
#include <filesystem>
#include <functional>

#include "engine/analytics/AnalyticsService.h"

namespace engine {

class JsonLinesAnalytics : public AnalyticsService {
 public:
  using Switch = std::function<bool()>;

  // Without a switch the file is always on.
  explicit JsonLinesAnalytics(std::filesystem::path dataDirectory, Switch enabled = {});
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  // Opens the file for appending (creating the directory); events before it open the file themselves.
  void Initialize() override;
  void MissionStarted(int number, const AnalyticsParameters& parameters) override;
  void MissionCompleted(const AnalyticsParameters& parameters) override;
  void MissionFailed(const AnalyticsParameters& parameters) override;

  static constexpr const char* kFileName = "analytics.jsonl";

  const std::filesystem::path& FilePath() const { return _file; }
  std::optional<std::filesystem::path> LocalFile() const override { return _file; }
  bool IsEnabled() const { return !_enabled || _enabled(); }

 private:
  void Append(const AnalyticsEvent& event);
  // Closes the open file when it has been deleted or replaced since it was opened.
  void LetGoOfAFileGone();
  void WarnOnce(const std::string& problem);

  std::filesystem::path _directory;
  std::filesystem::path _file;
  Switch _enabled;
  int _fd = -1;
  bool _warned = false;
};

}  // namespace engine
