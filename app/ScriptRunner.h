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
//     {"screenshot": "mid-drag.png"}                 // the last drawn frame (needs the offscreen renderer)
//   ]}
//
// Each step takes frames: move, press, release and key one each; click three (move, press, release); drag
// two plus its frames (move, press, the moves, release); screenshot none. Targets are looked up when the step
// runs, so they follow objects that move.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

class ScriptRunner {
 public:
  using Screenshot = std::function<bool(const std::string& file)>;

  // Reads a script file; on failure sets `error` (naming the file and step) and returns nothing.
  static std::optional<ScriptRunner> Load(const std::string& path, std::string& error);
  static std::optional<ScriptRunner> Parse(const nlohmann::json& document, const std::string& source,
                                           std::string& error);

  // Feeds this frame's input; call before each Tick. Screenshot steps call `screenshot`.
  void BeforeFrame(engine::Scene& scene, const Screenshot& screenshot);
  bool Finished() const { return _step >= _steps.size(); }
  // Steps whose target could not be found or whose screenshot failed.
  int failures() const { return _failures; }

 private:
  explicit ScriptRunner(nlohmann::json steps) : _steps(std::move(steps)) {}
  // Runs the current step's work for this frame; true when it used the frame.
  bool Advance(engine::Scene& scene, const Screenshot& screenshot);
  std::optional<engine::Vec2> Resolve(engine::Scene& scene, const nlohmann::json& target);
  void Next() {
    ++_step;
    _stage = 0;
  }

  nlohmann::json _steps;
  size_t _step = 0;
  int _stage = 0;  // frames the current step has used
  engine::Vec2 _dragFrom;
  int _failures = 0;
};
