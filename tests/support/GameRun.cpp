/*
 * Runs command lines through the shell and picks apart the JSON and log text that a run leaves
 * behind. RunGame only builds a command line and hands it to RunCommand, which gathers the output
 * and the exit code. FindObject and FindComponent return pointers into the document they are
 * given, so that document must outlive them.
 */
#include "tests/support/GameRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

namespace testing_support {

GameRun RunGame(const std::string& arguments, const std::filesystem::path& workingDirectory) {
  std::string command = std::string(SATCHEL_BINARY_DIR) + "/satchel-siege " + arguments;
  // With && a failed cd stops the game from starting, and the shell's own failure code comes back.
  if (!workingDirectory.empty()) command = "cd '" + workingDirectory.string() + "' && " + command;
  return RunCommand(command);
}

GameRun RunCommand(const std::string& shellCommand) {
  const std::string command = shellCommand + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "could not start: " + command};
  std::string output;
  std::array<char, 4096> buffer{};
  while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), read);
  const int status = pclose(pipe);
  // A shell ended by a signal has no exit code and yields -1, as does a pipe that never opened.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

nlohmann::json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

void WriteJson(const std::filesystem::path& path, const nlohmann::json& document) {
  std::ofstream(path) << document.dump(1);
}

const nlohmann::json* FindObject(const nlohmann::json& state, const std::string& path) {
  // A const operator[] cannot add a missing key, so the dump must already hold "objects".
  for (const auto& object : state["objects"]) {
    if (object["path"] == path) return &object;
  }
  return nullptr;
}

const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type) {
  for (const auto& component : object["components"]) {
    if (component["type"] == type) return &component;
  }
  return nullptr;
}

std::vector<std::string> EventNames(const nlohmann::json& state) {
  std::vector<std::string> names;
  for (const nlohmann::json& event : state["analytics"]) names.push_back(event["event"]);
  return names;
}

int64_t StoredCoins(const nlohmann::json& state) {
  const nlohmann::json& settings = state["settings"];
  // Going through uint32_t stops a negative low half from spreading its sign over the high one:
  // high 1 and low -1 give 8589934591.
  const auto half = [&](const char* key) {
    return settings.contains(key) ? static_cast<uint32_t>(settings[key].get<int32_t>()) : 0u;
  };
  return static_cast<int64_t>((uint64_t{half("CurrentCoins_highBits")} << 32) | half("CurrentCoins_lowBits"));
}

std::vector<long> LinesInOrder(const std::string& log, const std::vector<std::string>& lines) {
  std::vector<long> at;
  size_t from = 0;
  for (const std::string& line : lines) {
    const size_t found = log.find(line, from);
    at.push_back(found == std::string::npos ? -1 : static_cast<long>(found));
    // A miss leaves the start where it was, so log "a c" with lines a, b, c gives 0, -1, 2.
    if (found != std::string::npos) from = found + line.size();
  }
  return at;
}

}  // namespace testing_support
