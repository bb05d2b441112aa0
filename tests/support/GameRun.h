#pragma once
// Runs the built satchel-siege executable as a player or a tool would, and reads what it writes.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

struct GameRun {
  int exitCode;
  std::string output;  // stdout and stderr together
};

// `arguments` follow the executable's path on a shell command line; `workingDirectory`, when given, is where
// the run starts (relative screenshot names in scripts land there).
GameRun RunGame(const std::string& arguments, const std::filesystem::path& workingDirectory = {});
// Any shell command line (a tool such as cmake or dpkg-deb), its output and stderr together.
GameRun RunCommand(const std::string& shellCommand);

nlohmann::json ReadJson(const std::filesystem::path& path);
void WriteJson(const std::filesystem::path& path, const nlohmann::json& document);

// Lookups in a state dump; null when absent.
const nlohmann::json* FindObject(const nlohmann::json& state, const std::string& path);
const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type);
// The analytics events' names, in order.
std::vector<std::string> EventNames(const nlohmann::json& state);
// Where each line first appears in a run's log, in the order given; -1 for a line that is missing or out of
// order (searched for only after the line before it).
std::vector<long> LinesInOrder(const std::string& log, const std::vector<std::string>& lines);
// The stored coin balance, rebuilt from its two 32-bit halves (0 for a half that is missing).
int64_t StoredCoins(const nlohmann::json& state);

}  // namespace testing_support
