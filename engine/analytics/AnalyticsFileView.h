#pragma once
// What the local analytics file holds, for the player to see: where it is, how big it is and its last lines.
// Reads only the file's tail, so a file grown over years costs the same as a new one, and never blocks or
// follows anything but a regular file (a FIFO in its place reads as "not a regular file").
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct AnalyticsFileView {
  // The bytes read from the end of the file to find its last lines.
  static constexpr std::uintmax_t kTailBytes = 64 * 1024;

  std::filesystem::path file;
  bool exists = false;
  bool regular = false;  // false for a directory, FIFO or device in the file's place
  std::uintmax_t sizeBytes = 0;
  std::vector<std::string> lastLines;  // the last complete lines, oldest first, at most the count asked

  static AnalyticsFileView Read(const std::filesystem::path& file, int lineCount);
};

}  // namespace engine
