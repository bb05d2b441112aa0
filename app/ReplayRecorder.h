#pragma once
// Keeps every input the game's frames see, frame by frame, in the script format that --script and --replay
// play (app/ScriptRunner.h): the seed, the fixed step, the screen size and the stored settings the run began
// with, then per frame its raw input (pointer moves, presses, releases, keys, application pauses, screen
// size changes) and its step when that differs from the fixed one. Runs of frames with neither are kept as
// {"waitFrames": N}.
//
//   ReplayRecorder recorder(seed, step, directory, store.Entries());
//   each frame: recorder.CaptureFrame(step); scene.Tick(step);
//
// Call ApplicationPaused when the window pauses or resumes the scene, before that frame's CaptureFrame.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "engine/data/SettingsStore.h"
#include "game/data/ReplayArchive.h"

class ReplayRecorder : public ReplayArchive {
 public:
  // `dataDirectory` is where SaveReplay puts its "replays" folder.
  ReplayRecorder(std::optional<uint64_t> seed, float fixedStep, std::filesystem::path dataDirectory,
                 std::vector<engine::SettingEntry> settings);

  void ApplicationPaused(bool paused);
  // Keeps the events fed for the coming frame (Input::PendingEvents), the screen size and the frame's step.
  void CaptureFrame(float step);
  int64_t frameCount() const { return _frameCount; }

  nlohmann::ordered_json ToJson() const;
  // Writes the recording through a checked write; false with the reason in `error`.
  bool Save(const std::filesystem::path& file, std::string& error) const;
  // replays/<local date and time>.json in the data directory ("-2", "-3"... when that name is taken).
  std::optional<std::filesystem::path> SaveReplay(std::string& error) override;

 private:
  using FrameEvent = ScriptRunner::FrameEvent;
  // Idle frames at the fixed step share one entry (`repeats` of them), so a long session without input
  // keeps its memory flat.
  struct Frame {
    float step;
    uint32_t firstEvent;
    uint32_t eventCount;
    uint32_t repeats = 1;
  };

  std::optional<uint64_t> _seed;
  float _fixedStep;
  std::filesystem::path _dataDirectory;
  std::vector<engine::SettingEntry> _settings;
  int _startWidth, _startHeight;
  int _screenWidth, _screenHeight;
  std::vector<Frame> _frames;
  int64_t _frameCount = 0;
  std::vector<FrameEvent> _events;  // every frame's events, one after another
};
