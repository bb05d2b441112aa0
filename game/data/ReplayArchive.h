#pragma once
// Where the game-over screen saves the replay of the session so far. The executable keeps the recording of
// every input and publishes itself here (SetCurrent) while it runs; the screen reaches it only through here.
//   std::string error;
//   if (auto file = ReplayArchive::Current()->SaveReplay(error)) ...;
#include <filesystem>
#include <optional>
#include <string>

class ReplayArchive {
 public:
  virtual ~ReplayArchive() = default;

  // The recorder in play, or null (a test scene, a run without one).
  static ReplayArchive* Current();
  static void SetCurrent(ReplayArchive* archive);

  // Writes the recording so far as a new file of the data directory's "replays" folder; the file written,
  // or nothing with the reason in `error`.
  virtual std::optional<std::filesystem::path> SaveReplay(std::string& error) = 0;
};
