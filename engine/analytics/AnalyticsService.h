#pragma once
// The analytics service the game reports its missions to. Game code reaches it through Current(), which may
// be null when no service is set up; every call returns nothing and must never disturb the game.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

using AnalyticsParameters = std::map<std::string, std::string>;

// One event as a sink sees it; the names are the ones written to files and dumps.
struct AnalyticsEvent {
  static constexpr const char* kMissionStarted = "MissionStarted";
  static constexpr const char* kMissionCompleted = "MissionCompleted";
  static constexpr const char* kMissionFailed = "MissionFailed";

  std::string name;
  std::optional<int> missionNumber;  // given only with MissionStarted
  AnalyticsParameters parameters;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService();

  // Sets the service up; calling it again is harmless.
  virtual void Initialize() = 0;
  virtual void MissionStarted(int number, const AnalyticsParameters& parameters) = 0;
  virtual void MissionCompleted(const AnalyticsParameters& parameters) = 0;
  virtual void MissionFailed(const AnalyticsParameters& parameters) = 0;
  // The file on this machine the service writes its events to, for the player to see or delete; nothing
  // for a service that keeps none. Deleting it is safe: the next event starts a new one.
  virtual std::optional<std::filesystem::path> LocalFile() const { return std::nullopt; }

  // The process-wide service; may be null. Not owned; cleared when that service is destroyed.
  static AnalyticsService* Current();
  static void SetCurrent(AnalyticsService* service);
};

}  // namespace engine
