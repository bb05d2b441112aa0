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
//     {"repeat": {"times": 3, "steps": [...]}}       // plays its steps over again, `times` in all
//   ]}
//
// waitFor holds the script until the object at the path is active (or, with "active": false, until it is
// not), checking once a frame; past its timeout in seconds (default 60) it counts as a failed step and the
// script goes on. Seconds become frames at the run's fixed step.
//
// Repeats nest; all of them together play their steps at most kMaxRepeats times, so a script's length stays
// bounded. Each step takes frames: move, press, release and key one each; click three (move, press, release);
// drag two plus its frames (move, press, the moves, release); screenshot none. Targets are looked up when the
// step runs, so they follow objects that move. Every value is checked when the script is read; a script with
// a value of the wrong kind or out of range is refused with the step and the key that hold it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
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

  // Feeds this frame's input; call before each Tick. Screenshot steps call `screenshot`.
  void BeforeFrame(engine::Scene& scene, const Screenshot& screenshot);
  bool Finished() const { return _step >= _steps.size(); }
  // Whether any step saves a screenshot (and so the frames must be drawn).
  bool TakesScreenshots() const;
  // Steps whose target could not be found or whose screenshot failed.
  int failures() const { return _failures; }

 private:
  struct Target {
    std::string path;                    // an object by scene path, or
    std::optional<engine::Vec2> canvas;  // a canvas point
  };
  enum class Kind { Wait, WaitFor, Move, Press, Release, Click, Drag, Key, Screenshot, Repeat, EndRepeat };
  struct Step {
    Kind kind = Kind::Wait;
    int frames = 0;  // a wait's frames, a drag's moves, a repeat's times
    Target from;     // move and click: the target; drag: where it starts
    Target to;
    bool release = true;  // drag: release at the end; waitFor: wait for the object to be active
    int button = 0;       // press, release and click: 0 left, 1 right, 2 middle
    engine::KeyCode key{};
    std::string file;
  };
  class Reader;
  // A repeat being played: where its steps start and how many more times they play after this one.
  struct Loop {
    size_t firstStep = 0;
    int timesLeft = 0;
  };

  explicit ScriptRunner(std::vector<Step> steps) : _steps(std::move(steps)) {}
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
  size_t _step = 0;
  int _stage = 0;  // frames the current step has used
  std::vector<Loop> _loops;
  engine::Vec2 _dragFrom;
  int _failures = 0;
};
