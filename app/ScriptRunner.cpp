/*
 * Reads a JSON script of input steps and plays it into the input feed frame by frame. Load and
 * Parse check the whole script before anything is played; Reader flattens it into one list of
 * steps, with repeats as opening and closing markers, and recorded frames go into a list of their
 * own. During play, BeforeFrame is called ahead of each frame and advances steps until one of them
 * uses the frame. A bad script is refused with an error that says where the value sits, whereas a
 * step that fails in play is counted and the script goes on.
 */
#include "app/ScriptRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/JsonParse.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenSpace.h"

using namespace engine;

namespace {

constexpr int kDefaultDragFrames = 12;
// Given in seconds and turned into frames at the run's step, unlike the drag's default above.
constexpr double kDefaultWaitForSeconds = 60;

constexpr std::pair<const char*, KeyCode> kNamedKeys[] = {
    {"Space", KeyCode::Space},          {"Escape", KeyCode::Escape},
    {"Return", KeyCode::Return},        {"Tab", KeyCode::Tab},
    {"Backspace", KeyCode::Backspace},  {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},  {"LeftArrow", KeyCode::LeftArrow},
    {"RightArrow", KeyCode::RightArrow}};

// A value of the script that cannot be played; `key` is where it sits inside its step ("drag.frames").
struct ScriptProblem {
  std::string key;
  std::string problem;
};

// Does not return, so the readers can use a value right after its check without an else branch.
[[noreturn]] void Refuse(std::string key, std::string problem) {
  throw ScriptProblem{std::move(key), std::move(problem)};
}

// A whole number from min to max, whichever way the JSON wrote it (4294967296 and 1e300 are refused, not
// wrapped or cut).
int WholeNumber(const Json& value, const std::string& key, int min, int max) {
  // The kind is tested first, so 3.0 is refused although its value is whole, and the limits are
  // compared on the JSON value before it is narrowed to int.
  const bool whole = value.is_number_integer() || value.is_number_unsigned();
  if (!whole || value < min || value > max)
    Refuse(key, fmt::format("takes a whole number from {} to {}", min, max));
  return value.get<int>();
}

void RejectUnknownKeys(const Json& object, const std::string& key,
                       std::initializer_list<std::string_view> known) {
  // A misspelt optional member becomes an error here; a drag with "frame" for "frames" would
  // otherwise quietly play at the default length.
  for (const auto& member : object.items()) {
    if (std::find(known.begin(), known.end(), member.key()) == known.end())
      Refuse(key, fmt::format("has no member \"{}\"", member.key()));
  }
}

// The event's index holds a button number for pointer events and a KeyCode for key events, as
// ReadFrameEvent packs it.
void FeedEvent(const Input::Event& event) {
  switch (event.kind) {
    case Input::EventKind::Move:
      InputFeed::MovePointer(event.position);
      break;
    case Input::EventKind::Press:
      InputFeed::PressPointer(event.index);
      break;
    case Input::EventKind::Release:
      InputFeed::ReleasePointer(event.index);
      break;
    case Input::EventKind::KeyPress:
      InputFeed::PressKey(static_cast<KeyCode>(event.index));
      break;
    case Input::EventKind::KeyRelease:
      InputFeed::ReleaseKey(static_cast<KeyCode>(event.index));
      break;
  }
}

}  // namespace

// Relies on the letters, the digits and F1 to F12 each having consecutive KeyCode values: "C" is A
// + 2 and "F5" is F1 + 4. Names are case-sensitive, and a lone "F" is the letter, since the
// one-character test comes first.
std::optional<KeyCode> ScriptRunner::KeyFromName(const std::string& name) {
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    return static_cast<KeyCode>(int(KeyCode::A) + name[0] - 'A');
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(int(KeyCode::Alpha0) + name[0] - '0');
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    const int number = std::atoi(name.c_str() + 1);
    // "F0" and "F13" fail this range, match nothing in the table below and end as unknown keys.
    if (number >= 1 && number <= 12) return static_cast<KeyCode>(int(KeyCode::F1) + number - 1);
  }
  for (const auto& [text, key] : kNamedKeys) {
    if (name == text) return key;
  }
  return std::nullopt;
}

// The inverse of KeyFromName for the keys it knows. Other keys give "None", which KeyFromName does
// not accept, so such a name cannot be read back.
std::string ScriptRunner::KeyName(KeyCode key) {
  const int code = static_cast<int>(key);
  if (key >= KeyCode::A && key <= KeyCode::Z) return std::string(1, char('A' + code - int(KeyCode::A)));
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
    return std::string(1, char('0' + code - int(KeyCode::Alpha0)));
  if (key >= KeyCode::F1 && key <= KeyCode::F12) return "F" + std::to_string(code - int(KeyCode::F1) + 1);
  for (const auto& [text, named] : kNamedKeys) {
    if (named == key) return text;
  }
  return "None";
}

// Turns the checked JSON of one step into a Step; throws ScriptProblem.
class ScriptRunner::Reader {
 public:
  // Keeps a reference to the caller's frame list, which has to outlive the reader. ReadStep
  // appends recorded frames there and leaves only an index in the step.
  Reader(float fixedStep, std::vector<RecordedFrame>& frames) : _fixedStep(fixedStep), _frames(frames) {}

  // Appends the steps of `list`, each repeat as its opening step, its own steps and its closing step.
  // `timesPlayed` is how often the enclosing repeats play this list.
  void ReadSteps(const Json& list, std::vector<Step>& steps, int64_t timesPlayed) const {
    for (size_t i = 0; i < list.size(); ++i) {
      try {
        const Json& json = list[i];
        // A repeat is the one kind that adds several steps to the list, so it is handled here and
        // not in ReadStep.
        if (json.is_object() && json.size() == 1 && json.begin().key() == "repeat") {
          ReadRepeat(json.begin().value(), steps, timesPlayed);
        } else {
          steps.push_back(ReadStep(json));
        }
      } catch (const ScriptProblem& problem) {
        // Each level puts its own position in front as the problem passes upwards. A bad frame
        // count in the third step of a repeat that opens the script ends up as
        // "[0].repeat.steps[2].drag.frames", and Parse adds the leading "steps".
        throw ScriptProblem{fmt::format("[{}]{}", i, problem.key.empty() ? "" : "." + problem.key),
                            problem.problem};
      }
    }
  }

 private:
  void ReadRepeat(const Json& value, std::vector<Step>& steps, int64_t timesPlayed) const {
    if (!value.is_object() || !value.contains("times") || !value.contains("steps"))
      Refuse("repeat", R"(takes {"times": N, "steps": [...]})");
    RejectUnknownKeys(value, "repeat", {"times", "steps"});
    // The limit holds for the product of nested repeats: inside a repeat of 10, an inner one may
    // ask for at most a tenth of kMaxRepeats. As timesPlayed starts at 1 and never passes
    // kMaxRepeats, the division is defined and leaves at least 1.
    const int64_t limit = kMaxRepeats / timesPlayed;
    const int times = WholeNumber(value["times"], "repeat.times", 1, static_cast<int>(limit));
    const Json& list = value["steps"];
    if (!list.is_array() || list.empty()) Refuse("repeat.steps", "takes a list of one step or more");
    Step open;
    open.kind = Kind::Repeat;
    // The marker carries its count in frames, the field that waits and drags use for their length.
    open.frames = times;
    // Must come before the inner steps are read, because playing takes the step after this marker
    // as the start of the loop.
    steps.push_back(open);
    try {
      ReadSteps(list, steps, timesPlayed * times);
    } catch (const ScriptProblem& problem) {
      throw ScriptProblem{"repeat.steps" + problem.key, problem.problem};
    }
    Step close;
    // Carries no count or link back; EndOfRepeat finds both on the loop stack.
    close.kind = Kind::EndRepeat;
    steps.push_back(close);
  }

  Step ReadStep(const Json& json) const {
    // Exactly one member, because its key is the step's kind: an object with both "wait" and
    // "click" would have no order to play them in.
    if (!json.is_object() || json.size() != 1) Refuse("", "a step is an object with one member");
    const std::string& kind = json.begin().key();
    const Json& value = json.begin().value();
    Step step;
    if (kind == "wait") {
      step.kind = Kind::Wait;
      step.frames = WaitSeconds(value, kind);
    } else if (kind == "waitFrames") {
      step.kind = Kind::Wait;
      // 0 is allowed and makes a step that uses no frame.
      step.frames = WholeNumber(value, kind, 0, kMaxFrames);
    } else if (kind == "waitFor") {
      ReadWaitFor(value, step);
    } else if (kind == "move") {
      step.kind = Kind::Move;
      step.from = ReadTarget(value, kind);
    } else if (kind == "click") {
      step.kind = Kind::Click;
      // Works on a copy, as TakeButton removes "button" and ReadTarget then insists on a single
      // member. {"path": "/A", "button": 1} reaches ReadTarget as {"path": "/A"}.
      Json target = value;
      step.button = TakeButton(target, kind);
      step.from = ReadTarget(target, kind);
    } else if (kind == "press" || kind == "release") {
      step.kind = kind == "press" ? Kind::Press : Kind::Release;
      // An object is required even when the button is left at its default, so a plain left press
      // is written with {}.
      if (!value.is_object()) Refuse(kind, R"(takes {} or {"button": 1})");
      RejectUnknownKeys(value, kind, {"button"});
      Json copy = value;
      step.button = TakeButton(copy, kind);
    } else if (kind == "drag") {
      ReadDrag(value, step);
    } else if (kind == "key") {
      step.kind = Kind::Key;
      const std::optional<KeyCode> key =
          value.is_string() ? KeyFromName(value.get<std::string>()) : std::nullopt;
      // The replace handler matters here: by default dump() throws on text that is not valid
      // UTF-8, and the script's own error would be lost.
      if (!key) Refuse(kind, "unknown key " + value.dump(-1, ' ', false, Json::error_handler_t::replace));
      step.key = *key;
    } else if (kind == "frame") {
      step.kind = Kind::Frame;
      // Taken before the push, so it is the index the new frame is about to get.
      step.frame = _frames.size();
      _frames.push_back(ReadFrame(value));
    } else if (kind == "screenshot") {
      step.kind = Kind::Screenshot;
      if (!value.is_string() || value.get<std::string>().empty()) Refuse(kind, "takes a file name");
      step.file = value.get<std::string>();
    } else {
      Refuse("", fmt::format("unknown step \"{}\"", kind));
    }
    return step;
  }

  // The pointer button of a press, release or click (0 left, 1 right, 2 middle), taken out of the step's
  // object so that what is left is its target.
  static int TakeButton(Json& value, const std::string& key) {
    if (!value.is_object() || !value.contains("button")) return 0;
    const int button = WholeNumber(value["button"], key + ".button", 0, Input::kMouseButtonCount - 1);
    value.erase("button");
    return button;
  }

  // Seconds of game time as whole frames at the run's fixed step, rounded up.
  int WaitSeconds(const Json& value, const std::string& key) const {
    constexpr double kMaxSeconds = 3600;
    if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= kMaxSeconds))
      Refuse(key, fmt::format("takes seconds from 0 to {}", kMaxSeconds));
    // At a step of 0.25, 0.5 seconds is 2 frames and 0.6 seconds is 3. The small subtraction keeps
    // a quotient that rounding left a hair above a whole number from costing one more frame, and 0
    // still gives 0.
    return static_cast<int>(std::ceil(value.get<double>() / _fixedStep - 1e-6));
  }

  // Reuses the general fields of Step: from.path is the object to watch, release the state waited
  // for (true for active) and frames the timeout. Advance reads them back with these meanings.
  void ReadWaitFor(const Json& value, Step& step) const {
    step.kind = Kind::WaitFor;
    if (!value.is_object() || !value.contains("path") || !value["path"].is_string())
      Refuse("waitFor", R"(takes {"path": "/Scene/Path"} with "active" and "timeout" if wanted)");
    RejectUnknownKeys(value, "waitFor", {"path", "active", "timeout"});
    step.from.path = value["path"].get<std::string>();
    if (value.contains("active")) {
      if (!value["active"].is_boolean()) Refuse("waitFor.active", "takes true or false");
      step.release = value["active"].get<bool>();
    }
    // The default takes the same path as a written timeout, so it too lasts the same game time at
    // any fixed step.
    step.frames = value.contains("timeout") ? WaitSeconds(value["timeout"], "waitFor.timeout")
                                            : WaitSeconds(Json(kDefaultWaitForSeconds), "waitFor.timeout");
  }

  static Target ReadTarget(const Json& value, const std::string& key) {
    constexpr const char* kShape = R"(takes a target: {"path": "/Scene/Path"} or {"canvas": [x, y]})";
    // One member only, so a target cannot give both a path and a canvas point. Members such as a
    // click's button have to be taken out before the call.
    if (!value.is_object() || value.size() != 1) Refuse(key, kShape);
    Target target;
    if (const auto path = value.find("path"); path != value.end()) {
      if (!path->is_string()) Refuse(key + ".path", "takes a scene path");
      target.path = path->get<std::string>();
    } else if (const auto canvas = value.find("canvas"); canvas != value.end()) {
      target.canvas = CanvasPoint(*canvas, key + ".canvas");
    } else {
      Refuse(key, kShape);
    }
    return target;
  }

  static Vec2 CanvasPoint(const Json& value, const std::string& key) {
    // Compares as double, so a huge number is refused before it is converted to float.
    const auto coordinate = [](const Json& number) {
      return number.is_number() && std::abs(number.get<double>()) <= kMaxCanvasCoordinate;
    };
    if (!value.is_array() || value.size() != 2 || !coordinate(value[0]) || !coordinate(value[1]))
      Refuse(key, fmt::format("takes [x, y], two numbers from -{0} to {0}", kMaxCanvasCoordinate));
    return {value[0].get<float>(), value[1].get<float>()};
  }

  static void ReadDrag(const Json& value, Step& step) {
    step.kind = Kind::Drag;
    if (!value.is_object() || !value.contains("from") || !value.contains("to"))
      Refuse("drag", "takes \"from\" and \"to\" targets");
    RejectUnknownKeys(value, "drag", {"from", "to", "frames", "release"});
    step.from = ReadTarget(value["from"], "drag.from");
    step.to = ReadTarget(value["to"], "drag.to");
    // At least 1, because AdvanceDrag divides by the number of frames.
    step.frames = value.contains("frames") ? WholeNumber(value["frames"], "drag.frames", 1, kMaxFrames)
                                           : kDefaultDragFrames;
    if (value.contains("release")) {
      if (!value["release"].is_boolean()) Refuse("drag.release", "takes true or false");
      step.release = value["release"].get<bool>();
    }
  }

 public:
  // Members that are absent leave their field of Start as it was constructed. Parse calls this
  // before it reads the steps, because the step given here decides how many frames a wait in
  // seconds lasts.
  static Start ReadStart(const Json& document) {
    Start start;
    if (const auto seed = document.find("seed"); seed != document.end()) {
      // Negative numbers and fractions are stored as other JSON kinds, so this one test refuses
      // them.
      if (!seed->is_number_unsigned()) Refuse("seed", "takes a whole number from 0 to 18446744073709551615");
      start.seed = seed->get<uint64_t>();
    }
    // The run's fixed step, within --step's range: the script's seconds are counted in it.
    if (const auto step = document.find("step"); step != document.end()) {
      constexpr double kMinRunStep = 0.001, kMaxRunStep = 0.25;
      if (!step->is_number() || !(step->get<double>() >= kMinRunStep && step->get<double>() <= kMaxRunStep))
        Refuse("step", fmt::format("takes seconds from {} to {}", kMinRunStep, kMaxRunStep));
      start.step = step->get<float>();
    }
    if (const auto screen = document.find("screen"); screen != document.end()) {
      if (!screen->is_array() || screen->size() != 2) Refuse("screen", "takes [width, height]");
      start.screen = {WholeNumber((*screen)[0], "screen", 1, kMaxScreenSide),
                      WholeNumber((*screen)[1], "screen", 1, kMaxScreenSide)};
    }
    if (const auto settings = document.find("settings"); settings != document.end())
      start.settings = ReadSettings(*settings);
    return start;
  }

 private:
  static float FrameStep(const Json& value, const std::string& key) {
    // Checked in double before the conversion to float, against limits of its own that are
    // separate from those of the run's step.
    if (!value.is_number() || !(value.get<double>() >= kMinFrameStep && value.get<double>() <= kMaxFrameStep))
      Refuse(key, fmt::format("takes seconds from {} to {}", kMinFrameStep, kMaxFrameStep));
    return value.get<float>();
  }

  // Whole numbers stay whole numbers and fractions stay fractions, so each value comes back as the kind the
  // store held.
  static std::vector<SettingEntry> ReadSettings(const Json& value) {
    if (!value.is_object()) Refuse("settings", "takes an object of keys and values");
    std::vector<SettingEntry> entries;
    for (const auto& [key, setting] : value.items()) {
      const std::string at = "settings." + key;
      // The kind follows the way the number was written: 1 becomes an int and 1.0 a float. Whole
      // numbers beyond 32 bits are refused rather than turned into floats, and so are true, false
      // and null.
      if (setting.is_number_integer() || setting.is_number_unsigned()) {
        entries.push_back({key, WholeNumber(setting, at, INT32_MIN, INT32_MAX)});
      } else if (setting.is_number_float()) {
        entries.push_back({key, setting.get<float>()});
      } else if (setting.is_string()) {
        entries.push_back({key, setting.get<std::string>()});
      } else {
        Refuse(at, "takes a number or a text");
      }
    }
    return entries;
  }

  static RecordedFrame ReadFrame(const Json& value) {
    if (!value.is_object()) Refuse("frame", R"(takes {"step": seconds, "input": [...]}, both if wanted)");
    RejectUnknownKeys(value, "frame", {"step", "input"});
    RecordedFrame frame;
    if (value.contains("step")) frame.step = FrameStep(value["step"], "frame.step");
    // A frame without input is valid: it lets one frame pass, with its own step if one was given.
    if (!value.contains("input")) return frame;
    const Json& input = value["input"];
    if (!input.is_array()) Refuse("frame.input", "takes a list of events");
    frame.events.reserve(input.size());
    for (size_t i = 0; i < input.size(); ++i)
      frame.events.push_back(ReadFrameEvent(input[i], fmt::format("frame.input[{}]", i)));
    return frame;
  }

  // An event is a list with its kind first and its arguments after it. The count is checked before
  // an argument is read, so the indexing below stays inside the list, and a surplus value is an
  // error too.
  static FrameEvent ReadFrameEvent(const Json& value, const std::string& key) {
    constexpr const char* kShape =
        R"(takes ["move", x, y], ["press", button], ["release", button], ["keyDown", key], ["keyUp", key], )"
        R"(["pause", true or false] or ["screen", width, height])";
    if (!value.is_array() || value.empty() || !value[0].is_string()) Refuse(key, kShape);
    const std::string kind = value[0].get<std::string>();
    const auto arguments = [&](size_t count) {
      if (value.size() != count + 1) Refuse(key, fmt::format("\"{}\" takes {} values", kind, count));
    };
    FrameEvent event;
    using EventKind = Input::EventKind;
    if (kind == "move") {
      arguments(2);
      // Only the shape and range check is borrowed from canvas points. When played, the position
      // goes to MovePointer as it stands, without the conversion that Resolve makes for a canvas
      // target.
      const Vec2 point = CanvasPoint(Json::array({value[1], value[2]}), key);
      event.input = {EventKind::Move, point, 0};
    } else if (kind == "press" || kind == "release") {
      arguments(1);
      event.input = {kind == "press" ? EventKind::Press : EventKind::Release,
                     {},
                     WholeNumber(value[1], key, 0, Input::kMouseButtonCount - 1)};
    } else if (kind == "keyDown" || kind == "keyUp") {
      arguments(1);
      const std::optional<KeyCode> code =
          value[1].is_string() ? KeyFromName(value[1].get<std::string>()) : std::nullopt;
      if (!code) Refuse(key, "unknown key " + value[1].dump(-1, ' ', false, Json::error_handler_t::replace));
      // The key code travels in the index field, where FeedEvent casts it back.
      event.input = {kind == "keyDown" ? EventKind::KeyPress : EventKind::KeyRelease, {}, int(*code)};
    } else if (kind == "pause") {
      arguments(1);
      if (!value[1].is_boolean()) Refuse(key, "\"pause\" takes true or false");
      event.kind = FrameEvent::Kind::Pause;
      event.paused = value[1].get<bool>();
    } else if (kind == "screen") {
      arguments(2);
      event.kind = FrameEvent::Kind::Screen;
      event.width = WholeNumber(value[1], key, 1, kMaxScreenSide);
      event.height = WholeNumber(value[2], key, 1, kMaxScreenSide);
    } else {
      Refuse(key, kShape);
    }
    return event;
  }

  float _fixedStep;
  std::vector<RecordedFrame>& _frames;
};

std::optional<ScriptRunner> ScriptRunner::Load(const std::string& path, std::string& error, float fixedStep) {
  // Binary mode passes the bytes on unchanged; the path then serves as the source name in Parse's
  // messages.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the script " + path;
    return std::nullopt;
  }
  return Parse(std::string(std::istreambuf_iterator<char>(in), {}), path, error, fixedStep);
}

// Returns a runner only if the whole script is valid; otherwise error holds one message that
// begins with the source. The checks run from the outside in: JSON syntax, the document's shape,
// its start values, then the steps.
std::optional<ScriptRunner> ScriptRunner::Parse(std::string_view text, const std::string& source,
                                                std::string& error, float fixedStep) {
  Json document;
  try {
    document = ParseJson(text, source);
  } catch (const JsonParseError& parseError) {
    error = parseError.what();
    return std::nullopt;
  }
  if (!document.is_object() || !document.contains("steps") || !document["steps"].is_array()) {
    error = source + ": a script is {\"steps\": [...]}";
    return std::nullopt;
  }
  Start start;
  try {
    RejectUnknownKeys(document, "", {"steps", "seed", "step", "screen", "settings"});
    start = Reader::ReadStart(document);
  } catch (const ScriptProblem& problem) {
    error = fmt::format("{}: {}{}", source, problem.key.empty() ? "" : problem.key + ": ", problem.problem);
    return std::nullopt;
  }
  const Json& list = document["steps"];
  // Declared before the reader, which fills it through a reference.
  std::vector<RecordedFrame> frames;
  // A recording's seconds count at the step it was made at.
  const Reader reader(start.step.value_or(fixedStep), frames);
  std::vector<Step> steps;
  try {
    // The outermost list is played once, which is the starting value for the limit on nested
    // repeats.
    reader.ReadSteps(list, steps, 1);
  } catch (const ScriptProblem& problem) {
    error = fmt::format("{}: steps{}: {}", source, problem.key, problem.problem);
    return std::nullopt;
  }
  // Steps point to recorded frames by index and not by address, so neither the growth of the list
  // nor this move breaks them.
  return ScriptRunner(std::move(steps), std::move(frames), std::move(start));
}

// Finds the screen position of a target as the scene stands at the call, so a result holds only
// for that moment. Nothing is returned when the object or the canvas is missing, and the caller
// counts the failure.
std::optional<Vec2> ScriptRunner::Resolve(Scene& scene, const Target& target) {
  if (!target.canvas) {
    GameObject* object = scene.Find(target.path);
    if (object == nullptr) {
      Log::Warning("Script: no active object at {}", target.path);
      return std::nullopt;
    }
    return ScreenSpace::CentreOnScreen(*object->transform());
  }
  const Canvas* canvas = scene.FindObjectOfType<Canvas>();
  if (canvas == nullptr) {
    Log::Warning("Script: a canvas point needs a canvas in the scene");
    return std::nullopt;
  }
  const Rect root = canvas->rootRect();
  // Canvas points count from the origin of the root rectangle: if that lies at (-960, -540), the
  // point [960, 540] is (0, 0) in the canvas's own space.
  const Vec2 local{root.x + target.canvas->x, root.y + target.canvas->y};
  const Vec2 world = canvas->RootMatrix().Apply(local);
  return ScreenSpace::WorldToScreen(Vec3(world));
}

bool ScriptRunner::TakesScreenshots() const {
  // Repeats are flattened into the same list, so a screenshot inside one is found as well.
  return std::any_of(_steps.begin(), _steps.end(),
                     [](const Step& step) { return step.kind == Kind::Screenshot; });
}

// Returns true when a step has used the coming frame, and false when the script is finished or the
// limit on steps in one frame was reached. False alone therefore does not mean the script is over.
bool ScriptRunner::BeforeFrame(Scene& scene, const Screenshot& screenshot) {
  // A recorded step length applies to its own frame only, so the last one is dropped before the
  // next step is chosen.
  _frameStep.reset();
  // Steps that use no frame (a wait of 0, a missing target) repeated many times go on in the next frame
  // rather than holding this one.
  for (int steps = 0; !Finished() && steps < kMaxStepsPerFrame; ++steps) {
    if (Advance(scene, screenshot)) return true;
  }
  return false;
}

// Plays one stage of the current step. True means the frame is used and has to run before the next
// call; false means the next step may start in the same frame.
bool ScriptRunner::Advance(Scene& scene, const Screenshot& screenshot) {
  const Step& step = _steps[_step];
  // Counts the earlier calls for this step, so it is 0 on the first. It goes up before the step is
  // handled, which is why EndOfRepeat has to set it back when it jumps.
  const int stage = _stage++;
  switch (step.kind) {
    case Kind::Wait:
      // A wait of 3 holds the frame at stages 0, 1 and 2; at stage 3 it ends and the next step
      // starts in that same frame.
      if (stage < step.frames) return true;
      Next();
      return false;
    case Kind::WaitFor:
      // Looked at before the timeout, so a state that already holds costs no frame, and one that
      // is reached just as the time runs out still counts as met.
      if ((scene.Find(step.from.path) != nullptr) == step.release) {
        // Tools and tests time the game by this line (frames at the fixed step, not wall-clock time).
        Log::Info("Script: {} was {} after {} frames", step.from.path, step.release ? "shown" : "hidden",
                  stage);
        Next();
        return false;
      }
      if (stage < step.frames) return true;
      Log::Warning("Script: {} was still {} after the wait's timeout", step.from.path,
                   step.release ? "missing or inactive" : "active");
      ++_failures;
      Next();
      return false;
    case Kind::Screenshot:
      // Having no callback counts as a failure, just like a callback that reports one; either way
      // the script plays on.
      if (!screenshot || !screenshot(step.file)) ++_failures;
      Next();
      return false;
    case Kind::Key:
      InputFeed::TapKey(step.key);
      Next();
      return true;
    case Kind::Press:
    case Kind::Release:
      // Acts wherever the pointer is at that moment, so a move usually comes first.
      step.kind == Kind::Press ? InputFeed::PressPointer(step.button)
                               : InputFeed::ReleasePointer(step.button);
      Next();
      return true;
    case Kind::Move:
    case Kind::Click:
      // A click takes three frames: move, press, release. The target is looked up only in the
      // first, so an object that moves afterwards is clicked where it was. A move is the first
      // stage alone.
      if (stage == 0) {
        const std::optional<Vec2> point = Resolve(scene, step.from);
        if (!point) {
          ++_failures;
          Next();
          // Nothing was fed to the input, so the frame is still free for the next step.
          return false;
        }
        InputFeed::MovePointer(*point);
        if (step.kind == Kind::Move) Next();
      } else if (stage == 1) {
        InputFeed::PressPointer(step.button);
      } else {
        InputFeed::ReleasePointer(step.button);
        Next();
      }
      return true;
    case Kind::Drag:
      return AdvanceDrag(scene, step, stage);
    case Kind::Frame:
      PlayFrame(scene, _frames[step.frame]);
      Next();
      return true;
    case Kind::Repeat:
      // The first pass starts right away, so one less is left. With times 3 the count is 2: the
      // closing step jumps back at 2 and at 1, and at 0 it leaves the loop after three passes.
      _loops.push_back({_step + 1, step.frames - 1});
      Next();
      return false;
    case Kind::EndRepeat:
      EndOfRepeat();
      return false;
  }
  return false;
}

void ScriptRunner::EndOfRepeat() {
  // The last loop on the stack is the innermost one, which is the one this closing step belongs
  // to, since markers are written in nested pairs.
  Loop& loop = _loops.back();
  if (loop.timesLeft-- > 0) {
    _step = loop.firstStep;
    // Advance has already raised the stage for the closing step; without this the loop's first
    // step would begin at stage 1, and a click would skip its move.
    _stage = 0;
  } else {
    _loops.pop_back();
    Next();
  }
}

// A drag: move to the start, press, move over the frames, release.
bool ScriptRunner::AdvanceDrag(Scene& scene, const Step& step, int stage) {
  if (stage == 0) {
    const std::optional<Vec2> from = Resolve(scene, step.from);
    if (!from) {
      ++_failures;
      Next();
      return false;
    }
    // The start is kept for the whole drag, so the path does not shift if the object is carried
    // along with the pointer.
    _dragFrom = *from;
    InputFeed::MovePointer(_dragFrom);
  } else if (stage == 1) {
    InputFeed::PressPointer(0);
  } else if (stage < step.frames + 2) {
    // Looked up again in each frame, so the drag ends on a target that moves meanwhile.
    const std::optional<Vec2> to = Resolve(scene, step.to);
    if (!to) {
      ++_failures;
      // The button has been down since stage 1, so it is let go before the drag is given up;
      // otherwise later steps would play with it held. The release is input, so this failure uses
      // the frame.
      InputFeed::ReleasePointer(0);
      Next();
      return true;
    }
    // The moves run from stage 2 to stage frames + 1. With 12 frames, t goes from 1/12 at stage 2
    // to exactly 1 at stage 13, and the release follows at stage 14, which makes 15 frames in all.
    const float t = static_cast<float>(stage - 1) / static_cast<float>(step.frames);
    InputFeed::MovePointer(Vec2::Lerp(_dragFrom, *to, t));
    if (stage == step.frames + 1 && !step.release) Next();  // held: a later step releases it
  } else {
    InputFeed::ReleasePointer(0);
    Next();
  }
  return true;
}

// A recorded frame as the window gave it: raw events in their order, and the frame's own step.
void ScriptRunner::PlayFrame(Scene& scene, const RecordedFrame& frame) {
  _frameStep = frame.step;
  // The order matters: a move placed before a press decides where the press lands, and all events
  // of the frame are fed before it runs.
  for (const FrameEvent& event : frame.events) {
    switch (event.kind) {
      case FrameEvent::Kind::Pause:
        scene.SetApplicationPaused(event.paused);
        break;
      case FrameEvent::Kind::Screen:
        Screen::SetSize(event.width, event.height);
        break;
      case FrameEvent::Kind::Input:
        FeedEvent(event.input);
        break;
    }
  }
}
