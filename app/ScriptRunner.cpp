#include "app/ScriptRunner.h"

#include <cmath>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"

using namespace engine;
using nlohmann::json;

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;

const char* const kStepKinds[] = {"wait",  "waitFrames", "move", "press",     "release",
                                  "click", "drag",       "key",  "screenshot"};

std::optional<KeyCode> KeyFromName(const std::string& name) {
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return static_cast<KeyCode>(int(KeyCode::A) + name[0] - 'A');
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(int(KeyCode::Alpha0) + name[0] - '0');
  if (name.size() >= 2 && name[0] == 'F') {
    const int number = std::atoi(name.c_str() + 1);
    if (number >= 1 && number <= 12) return static_cast<KeyCode>(int(KeyCode::F1) + number - 1);
  }
  static const std::pair<const char*, KeyCode> named[] = {
      {"Space", KeyCode::Space},          {"Escape", KeyCode::Escape},
      {"Return", KeyCode::Return},        {"Tab", KeyCode::Tab},
      {"Backspace", KeyCode::Backspace},  {"UpArrow", KeyCode::UpArrow},
      {"DownArrow", KeyCode::DownArrow},  {"LeftArrow", KeyCode::LeftArrow},
      {"RightArrow", KeyCode::RightArrow}};
  for (const auto& [text, key] : named) {
    if (name == text) return key;
  }
  return std::nullopt;
}

std::string CheckStep(const json& step) {
  if (!step.is_object() || step.size() != 1) return "a step is an object with one member";
  const std::string kind = step.begin().key();
  const json& value = step.begin().value();
  if (std::find(std::begin(kStepKinds), std::end(kStepKinds), kind) == std::end(kStepKinds))
    return "unknown step \"" + kind + "\"";
  if ((kind == "wait" && !(value.is_number() && value.get<double>() >= 0)) ||
      (kind == "waitFrames" && !(value.is_number_integer() && value.get<int>() >= 0)))
    return kind + " takes a number that is not negative";
  if (kind == "key" && !(value.is_string() && KeyFromName(value.get<std::string>())))
    return "unknown key " + value.dump();
  if (kind == "screenshot" && !value.is_string()) return "screenshot takes a file name";
  if ((kind == "move" || kind == "click") && !value.is_object()) return kind + " takes a target";
  if (value.is_object() && value.contains("button") &&
      !(value["button"].is_number_integer() && value["button"].get<int>() >= 0 &&
        value["button"].get<int>() < Input::kMouseButtonCount))
    return "button is 0 (left), 1 (right) or 2 (middle)";
  if (kind == "drag" && !(value.is_object() && value.contains("from") && value.contains("to")))
    return "drag takes \"from\" and \"to\" targets";
  return {};
}

}  // namespace

std::optional<ScriptRunner> ScriptRunner::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the script " + path;
    return std::nullopt;
  }
  try {
    return Parse(json::parse(in), path, error);
  } catch (const json::parse_error& parseError) {
    error = path + ": not valid JSON: " + parseError.what();
    return std::nullopt;
  }
}

std::optional<ScriptRunner> ScriptRunner::Parse(const json& document, const std::string& source,
                                                std::string& error) {
  if (!document.is_object() || !document.contains("steps") || !document["steps"].is_array()) {
    error = source + ": a script is {\"steps\": [...]}";
    return std::nullopt;
  }
  const json& steps = document["steps"];
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string problem = CheckStep(steps[i]);
    if (!problem.empty()) {
      error = source + ": steps[" + std::to_string(i) + "]: " + problem;
      return std::nullopt;
    }
  }
  return ScriptRunner(steps);
}

std::optional<Vec2> ScriptRunner::Resolve(Scene& scene, const json& target) {
  if (target.contains("path") && target["path"].is_string()) {
    GameObject* object = scene.Find(target["path"].get<std::string>());
    if (object == nullptr) {
      Log::Warning("Script: no active object at {}", target["path"].get<std::string>());
      return std::nullopt;
    }
    if (auto* rect = dynamic_cast<RectTransform*>(object->transform())) {
      Vec3 corners[4];
      rect->GetWorldCorners(corners);
      return ScreenSpace::WorldToScreen((corners[0] + corners[2]) * 0.5f);
    }
    return ScreenSpace::WorldToScreen(object->transform()->position());
  }
  if (target.contains("canvas") && target["canvas"].is_array() && target["canvas"].size() == 2) {
    const Canvas* canvas = scene.FindObjectOfType<Canvas>();
    if (canvas == nullptr) {
      Log::Warning("Script: a canvas point needs a canvas in the scene");
      return std::nullopt;
    }
    const Rect root = canvas->rootRect();
    const Vec2 local{root.x + target["canvas"][0].get<float>(), root.y + target["canvas"][1].get<float>()};
    const Vec2 world = canvas->RootMatrix().Apply(local);
    return ScreenSpace::WorldToScreen(Vec3(world));
  }
  Log::Warning("Script: a target is {{\"path\": ...}} or {{\"canvas\": [x, y]}}");
  return std::nullopt;
}

void ScriptRunner::BeforeFrame(Scene& scene, const Screenshot& screenshot) {
  while (!Finished()) {
    if (Advance(scene, screenshot)) return;
  }
}

bool ScriptRunner::Advance(Scene& scene, const Screenshot& screenshot) {
  const json& step = _steps[_step];
  const std::string kind = step.begin().key();
  const json& value = step.begin().value();
  const int stage = _stage++;

  if (kind == "wait" || kind == "waitFrames") {
    const int frames = kind == "waitFrames"
                           ? value.get<int>()
                           : static_cast<int>(std::ceil(value.get<double>() / kFixedStep - 1e-6));
    if (stage < frames) return true;
    Next();
    return false;
  }
  if (kind == "screenshot") {
    if (!screenshot || !screenshot(value.get<std::string>())) ++_failures;
    Next();
    return false;
  }
  if (kind == "key") {
    InputFeed::TapKey(*KeyFromName(value.get<std::string>()));
    Next();
    return true;
  }
  const int button = value.is_object() ? value.value("button", 0) : 0;
  if (kind == "press" || kind == "release") {
    kind == "press" ? InputFeed::PressPointer(button) : InputFeed::ReleasePointer(button);
    Next();
    return true;
  }
  if (kind == "move" || kind == "click") {
    if (stage == 0) {
      const std::optional<Vec2> point = Resolve(scene, value);
      if (!point) {
        ++_failures;
        Next();
        return false;
      }
      InputFeed::MovePointer(*point);
      if (kind == "move") Next();
    } else if (stage == 1) {
      InputFeed::PressPointer(button);
    } else {
      InputFeed::ReleasePointer(button);
      Next();
    }
    return true;
  }
  // A drag: move to the start, press, move over the frames, release.
  const int frames = std::max(1, value.value("frames", 12));
  if (stage == 0) {
    const std::optional<Vec2> from = Resolve(scene, value["from"]);
    if (!from) {
      ++_failures;
      Next();
      return false;
    }
    _dragFrom = *from;
    InputFeed::MovePointer(_dragFrom);
  } else if (stage == 1) {
    InputFeed::PressPointer(0);
  } else if (stage < frames + 2) {
    const std::optional<Vec2> to = Resolve(scene, value["to"]);
    if (!to) {
      ++_failures;
      InputFeed::ReleasePointer(0);
      Next();
      return true;
    }
    const float t = static_cast<float>(stage - 1) / static_cast<float>(frames);
    InputFeed::MovePointer(Vec2::Lerp(_dragFrom, *to, t));
    if (stage == frames + 1 && !value.value("release", true)) Next();  // held: a later step releases it
  } else {
    InputFeed::ReleasePointer(0);
    Next();
  }
  return true;
}
