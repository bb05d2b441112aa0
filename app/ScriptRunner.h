#pragma once
// Plays a JSON list of input steps through the InputFeed, as a player's hand would:
//
//   {"steps": [
//     {"wait": 0.5}, {"waitFrames": 10},
//     {"move": {"path": "/Canvas/Button"}},          // a target: an object's centre, or
//     {"move": {"canvas": [540, 960]}},              // a canvas point (reference pixels from bottom-left)
//     {"press": {}}, {"release": {}},                // "button": 1 in either is the right button
//     {"click": {"path": "/Canvas/Button"}},         // also with "button": 1
//     {"drag": {"from": {...}, "to": {...}, "frames": 12, "release": true}},
//     {"key": "R"},
//     {"screenshot": "mid-drag.png"},                // the last drawn frame (needs the offscreen renderer)
//     {"waitFor": {"path": "/Canvas/GameOver", "active": true, "timeout": 300}},
//     {"frame": {"step": 0.0171, "input": [["move", 270.5, 480], ["press", 0], ["keyDown", "R"]]}},
//     {"repeat": {"times": 3, "steps": [...]}}       // plays its steps over again, `times` in all
//   ]}
//
// A frame step is one frame exactly as a recording saw it (--record, app/ReplayRecorder.h): its own step in
// seconds when it differs from the run's, and its raw input in order: ["move", x, y] in screen pixels from
// the bottom-left, ["press", button], ["release", button], ["keyDown", key], ["keyUp", key], ["pause", true]
// when the window lost focus (false when it came back), ["screen", width, height] when the frame drawn to
// changed size. A recording also says where its run began, beside "steps": "seed" (the random source's seed;
// absent, its fixed start), "step" (the run's fixed step), "screen" ([width, height] of the frame drawn to)
// and "settings" (the stored settings at the start, key to number or text). The step holds wherever the
// file is played; --replay alone starts from the seed, the screen and the settings.
//
// waitFor holds the script until the object at the path is active (or, with "active": false, until it is
// not), checking once a frame; past its timeout in seconds (default 60) it counts as a failed step and the
// script goes on. Seconds become frames at the run's fixed step. When it is met it logs an info line,
// "Script: PATH was shown after N frames" ("hidden" for "active": false), by which runs can be timed.
//
// Repeats nest; all of them together play their steps at most kMaxRepeats times, so a script's length stays
// bounded. Each step takes frames: move, press, release and key one each; click three (move, press, release);
// drag two plus its frames (move, press, the moves, release); screenshot none. Targets are looked up when the
// step runs, so they follow objects that move. Every value is checked when the script is read; a script with
// a value of the wrong kind or out of range is refused with the step and the key that hold it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace engine {
class Scene;
}

class ScriptRunner {
 public:
  using Screenshot = std::function<bool(const std::string& file)>;

  // Longest wait and longest drag a step may ask for, in frames: an hour at the fixed step of 1/60 s.
  static constexpr int kMaxFrames = 60 * 60 * 60;
  // Canvas points lie within this distance of the origin, in reference pixels.
  static constexpr double kMaxCanvasCoordinate = 100000;
  // Most times the steps inside repeats may be played, nested repeats multiplied.
  static constexpr int kMaxRepeats = 10'000'000;
  // Most steps one frame goes through: the rest wait for the next frame.
  static constexpr int kMaxStepsPerFrame = 10000;
  // The frame step that turns a script's seconds into frames unless the run sets another.
  static constexpr float kDefaultStep = 1.0f / 60.0f;

  // Reads a script file; on failure sets `error` (naming the file, the step and the key) and returns nothing.
  static std::optional<ScriptRunner> Load(const std::string& path, std::string& error,
                                          float fixedStep = kDefaultStep);
  // Reads script text; `source` names it in errors.
  static std::optional<ScriptRunner> Parse(std::string_view text, const std::string& source,
                                           std::string& error, float fixedStep = kDefaultStep);

  // Feeds this frame's input; call before each Tick. Screenshot steps call `screenshot`. False when the
  // script ended without a step taking this frame (a replay stops there: the recording has no such frame).
  bool BeforeFrame(engine::Scene& scene, const Screenshot& screenshot);
  bool Finished() const { return _step >= _steps.size(); }
  // Whether any step saves a screenshot (and so the frames must be drawn).
  bool TakesScreenshots() const;
  // Steps whose target could not be found or whose screenshot failed.
  int failures() const { return _failures; }

  // Where a recorded run began; all empty for a hand-written script.
  struct Start {
    std::optional<uint64_t> seed;
    std::optional<float> step;
    std::optional<std::pair<int, int>> screen;
    std::optional<std::vector<engine::SettingEntry>> settings;
  };
  const Start& start() const { return _start; }
  // The step the frame just fed asks for: a recorded frame's own, or none (the run's step).
  std::optional<float> frameStep() const { return _frameStep; }

  // One recorded frame's raw input: the input events, the application pauses and the screen size in order.
  struct FrameEvent {
    enum class Kind { Input, Pause, Screen } kind = Kind::Input;
    engine::Input::Event input{};
    bool paused = false;
    int width = 0, height = 0;
  };
  struct RecordedFrame {
    std::optional<float> step;
    std::vector<FrameEvent> events;
  };
  // The name a script gives a key ("R", "7", "F9", "Space").
  static std::string KeyName(engine::KeyCode key);
  static std::optional<engine::KeyCode> KeyFromName(const std::string& name);
  // Bounds of a recorded frame: its step in seconds, and the sides of the frame drawn to in pixels.
  static constexpr float kMinFrameStep = 0.0f;  // a window may show two frames within the clock's tick
  static constexpr float kMaxFrameStep = 1.0f;
  static constexpr int kMaxScreenSide = 99999;

 private:
  struct Target {
    std::string path;                    // an object by scene path, or
    std::optional<engine::Vec2> canvas;  // a canvas point
  };
  enum class Kind {
    Wait,
    WaitFor,
    Move,
    Press,
    Release,
    Click,
    Drag,
    Key,
    Screenshot,
    Frame,
    Repeat,
    EndRepeat
  };

  struct Step {
    Kind kind = Kind::Wait;
    int frames = 0;  // a wait's frames, a drag's moves, a repeat's times
    Target from;     // move and click: the target; drag: where it starts
    Target to;
    bool release = true;  // drag: release at the end; waitFor: wait for the object to be active
    int button = 0;       // press, release and click: 0 left, 1 right, 2 middle
    engine::KeyCode key{};
    std::string file;
    size_t frame = 0;  // frame: its index in _frames
  };
  class Reader;
  // A repeat being played: where its steps start and how many more times they play after this one.
  struct Loop {
    size_t firstStep = 0;
    int timesLeft = 0;
  };

  ScriptRunner(std::vector<Step> steps, std::vector<RecordedFrame> frames, Start start)
      : _steps(std::move(steps)), _frames(std::move(frames)), _start(std::move(start)) {}
  void PlayFrame(engine::Scene& scene, const RecordedFrame& frame);
  // Runs the current step's work for this frame; true when it used the frame.
  bool Advance(engine::Scene& scene, const Screenshot& screenshot);
  bool AdvanceDrag(engine::Scene& scene, const Step& step, int stage);
  void EndOfRepeat();
  std::optional<engine::Vec2> Resolve(engine::Scene& scene, const Target& target);
  void Next() {
    ++_step;
    _stage = 0;
  }

  std::vector<Step> _steps;
  std::vector<RecordedFrame> _frames;
  Start _start;
  std::optional<float> _frameStep;
  size_t _step = 0;
  int _stage = 0;  // frames the current step has used
  std::vector<Loop> _loops;
  engine::Vec2 _dragFrom;
  int _failures = 0;
};
