#pragma once
// Keeps every input the game's frames see, frame by frame, in the script format that --script and --replay
// play (app/ScriptRunner.h): the seed, the fixed step, the screen size and the stored settings the run began
// with, then per frame its raw input (pointer moves, presses, releases, keys, application pauses, screen
// size changes) and its step when that differs from the fixed one. Runs of frames with neither are kept as
// {"waitFrames": N}. Past the last few thousand frames the steps go to an unnamed temporary file, so a
// session of any length keeps its memory flat; should that file fail, the recording stops with a warning
// and saving it reports why.
//
//   ReplayRecorder recorder(seed, step, directory, store.Entries());
//   each frame: recorder.CaptureFrame(step); scene.Tick(step);
//
// Call ApplicationPaused when the window pauses or resumes the scene, before that frame's CaptureFrame.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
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
                 std::vector<engine::SettingEntry> settings, size_t framesInMemory = kFramesInMemory);

  static constexpr size_t kFramesInMemory = 4096;

  void ApplicationPaused(bool paused);
  // Keeps the events fed for the coming frame (Input::PendingEvents), the screen size and the frame's step.
  void CaptureFrame(float step);
  int64_t frameCount() const { return _frameCount; }

  // The recording in the script format, one step a line; false with the reason in `error`.
  bool Text(std::string& text, std::string& error) const;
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

  struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  // Appends the kept frames' steps to `out`; idle frames wait in `idleFrames` for the next step or the end.
  void RenderFrames(std::string& out, int64_t& idleFrames, int64_t& steps) const;
  // Moves the kept frames into the spool.
  void Spill();
  void StopRecording(const std::string& reason);
  bool ReadSpool(std::string& out, std::string& error) const;

  std::optional<uint64_t> _seed;
  float _fixedStep;
  std::filesystem::path _dataDirectory;
  std::vector<engine::SettingEntry> _settings;
  int _startWidth, _startHeight;
  int _screenWidth, _screenHeight;
  std::vector<Frame> _frames;
  int64_t _frameCount = 0;
  std::vector<FrameEvent> _events;  // every kept frame's events, one after another
  size_t _framesInMemory;
  std::unique_ptr<std::FILE, CloseFile> _spool;
  std::string _spillText;     // reused by every spill
  int64_t _spooledSteps = 0;  // steps in the spool
  int64_t _spooledIdle = 0;   // idle frames at the spool's end not yet written as a wait
  std::string _stoppedReason;
};
