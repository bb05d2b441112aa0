/*
 * Records a session's input and renders it as the JSON script that a replay plays. CaptureFrame
 * files each frame's events in one shared list and a Frame entry that points into it; when enough
 * entries have gathered, Spill renders them to a temporary file and empties both lists. Text joins
 * the header, the spooled steps and the frames still in memory, so a save can happen mid-session
 * and recording continues. Once a spill fails, the stop reason stays set and later saves report
 * it.
 */
#include "app/ReplayRecorder.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>
#include <variant>

#include "engine/core/Log.h"
#include "engine/data/FileWriter.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

using namespace engine;
using nlohmann::ordered_json;

namespace {

constexpr const char* kReplaysFolder = "replays";

// Each event becomes a small array led by its name, such as ["press", 0] or ["screen", 540, 960].
// Pause and screen events carry their own fields, so they are handled before the input is looked
// at.
ordered_json EventJson(const ScriptRunner::FrameEvent& event) {
  using Kind = ScriptRunner::FrameEvent::Kind;
  if (event.kind == Kind::Pause) return {"pause", event.paused};
  if (event.kind == Kind::Screen) return {"screen", event.width, event.height};
  const Input::Event& input = event.input;
  switch (input.kind) {
    case Input::EventKind::Move:
      return {"move", input.position.x, input.position.y};
    case Input::EventKind::Press:
      return {"press", input.index};
    case Input::EventKind::Release:
      return {"release", input.index};
    case Input::EventKind::KeyPress:
      return {"keyDown", ScriptRunner::KeyName(static_cast<KeyCode>(input.index))};
    case Input::EventKind::KeyRelease:
      return {"keyUp", ScriptRunner::KeyName(static_cast<KeyCode>(input.index))};
  }
  return nullptr;
}

ordered_json SettingsJson(const std::vector<SettingEntry>& settings) {
  ordered_json object = ordered_json::object();
  // The visit stores each value with its own JSON type, so a number stays a number. A repeated key
  // keeps the last value.
  for (const SettingEntry& entry : settings)
    std::visit([&](const auto& value) { object[entry.key] = value; }, entry.value);
  return object;
}

// One step a line: a long recording stays readable and its differences line up.
void AppendStep(std::string& out, int64_t& steps, const ordered_json& step) {
  // Only the very first step goes without a comma. The count runs on across spills, so spooled
  // text and text from memory join into one valid list.
  out += steps++ == 0 ? "\n" : ",\n";
  out += step.dump();
}

// In waits no longer than a script may ask for.
void AppendIdle(std::string& out, int64_t& steps, int64_t& idleFrames) {
  for (; idleFrames > 0;) {
    // With a limit of 1000, for example, 2500 idle frames would become waits of 1000, 1000 and
    // 500.
    const int64_t wait = std::min<int64_t>(idleFrames, ScriptRunner::kMaxFrames);
    AppendStep(out, steps, {{"waitFrames", wait}});
    idleFrames -= wait;
  }
}

// "2026-12-25_15-38-21": local time, sortable, and without the colons some file systems refuse.
std::string FileStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return fmt::format("{:%Y-%m-%d_%H-%M-%S}", local);
}

}  // namespace

ReplayRecorder::ReplayRecorder(std::optional<uint64_t> seed, float fixedStep,
                               std::filesystem::path dataDirectory, std::vector<SettingEntry> settings,
                               size_t framesInMemory)
    : _seed(seed),
      _fixedStep(fixedStep),
      _dataDirectory(std::move(dataDirectory)),
      _settings(std::move(settings)),
      _startWidth(Screen::width()),
      _startHeight(Screen::height()),
      _screenWidth(_startWidth),
      _screenHeight(_startHeight),
      _framesInMemory(std::max<size_t>(framesInMemory, 1)) {}

// Only queues the event; the next CaptureFrame counts it into its frame.
void ReplayRecorder::ApplicationPaused(bool paused) {
  FrameEvent event;
  event.kind = FrameEvent::Kind::Pause;
  event.paused = paused;
  _events.push_back(event);
}

void ReplayRecorder::CaptureFrame(float step) {
  ++_frameCount;
  // After a stop, frames are still counted, but queued pauses are dropped so that the list cannot
  // grow.
  if (!_stoppedReason.empty()) {
    _events.clear();
    return;
  }
  // Pauses told since the last frame are already at the end of the list; they belong to this frame.
  uint32_t first = 0;
  // The new frame's events begin where the last kept frame's end. If that is index 12 and a pause
  // plus two inputs follow, the list holds 15 and this frame gets 3 events from index 12.
  if (!_frames.empty()) first = _frames.back().firstEvent + _frames.back().eventCount;
  // Compared with the last recorded size, so a resize is written once, ahead of the frame's
  // pointer input.
  if (Screen::width() != _screenWidth || Screen::height() != _screenHeight) {
    _screenWidth = Screen::width();
    _screenHeight = Screen::height();
    FrameEvent event;
    event.kind = FrameEvent::Kind::Screen;
    event.width = _screenWidth;
    event.height = _screenHeight;
    _events.push_back(event);
  }
  for (const Input::Event& input : Input::PendingEvents()) {
    FrameEvent event;
    event.input = input;
    _events.push_back(event);
  }
  const auto eventCount = static_cast<uint32_t>(_events.size()) - first;
  // The step is compared exactly, because a frame with even a slightly different step must be
  // written with its own value to replay alike.
  const bool idle = eventCount == 0 && step == _fixedStep;
  if (idle && !_frames.empty()) {
    Frame& last = _frames.back();
    // Only a neighbouring idle entry may absorb this frame, or the order would change. A full
    // counter starts a new entry instead of wrapping to zero.
    if (last.eventCount == 0 && last.step == _fixedStep && last.repeats < UINT32_MAX) {
      ++last.repeats;
      return;
    }
  }
  _frames.push_back({step, first, eventCount});
  if (_frames.size() >= _framesInMemory) Spill();
}

void ReplayRecorder::RenderFrames(std::string& out, int64_t& idleFrames, int64_t& steps) const {
  for (const Frame& frame : _frames) {
    const bool ownStep = frame.step != _fixedStep;
    if (frame.eventCount == 0 && !ownStep) {
      // Only counted here, so idle frames on both sides of a spill merge: 10 before it and 5 after
      // give one wait of 15.
      idleFrames += frame.repeats;
      continue;
    }
    // The pending wait has to be written before this step, or its input would play too early.
    AppendIdle(out, steps, idleFrames);
    ordered_json body = ordered_json::object();
    if (ownStep) body["step"] = frame.step;
    if (frame.eventCount > 0) {
      ordered_json input = ordered_json::array();
      for (uint32_t i = 0; i < frame.eventCount; ++i)
        input.push_back(EventJson(_events[frame.firstEvent + i]));
      body["input"] = std::move(input);
    }
    AppendStep(out, steps, {{"frame", std::move(body)}});
  }
}

void ReplayRecorder::Spill() {
  // The file is made at the first spill, so a short session needs none.
  if (!_spool) {
    _spool.reset(std::tmpfile());
    if (!_spool) return StopRecording(fmt::format("no temporary file for it: {}", std::strerror(errno)));
  }
  _spillText.clear();
  // Advances the spool's own counters, so the next batch continues its numbering and its trailing
  // idle frames.
  RenderFrames(_spillText, _spooledIdle, _spooledSteps);
  if (std::fwrite(_spillText.data(), 1, _spillText.size(), _spool.get()) != _spillText.size())
    return StopRecording(fmt::format("its temporary file cannot be written: {}", std::strerror(errno)));
  // Both lists are emptied together, since the entries hold indexes into the events.
  _frames.clear();
  _events.clear();
}

void ReplayRecorder::StopRecording(const std::string& reason) {
  // A reason that is not empty is what marks the recording as stopped, so callers must pass some
  // text.
  _stoppedReason = reason;
  Log::Warning("The session's recording stopped at frame {}: {}", _frameCount, reason);
  // Closing a tmpfile also deletes it, so the steps spooled so far are gone.
  _spool.reset();
  _frames = {};
  _events = {};
  _spillText = {};
}

bool ReplayRecorder::ReadSpool(std::string& out, std::string& error) const {
  if (!_spool) return true;
  // Spilled bytes may still sit in the stdio buffer, where pread on the descriptor would not see
  // them.
  if (std::fflush(_spool.get()) != 0) {
    error = fmt::format("the recording's temporary file cannot be written: {}", std::strerror(errno));
    return false;
  }
  const int descriptor = fileno(_spool.get());
  char buffer[1 << 16];
  for (off_t offset = 0;;) {
    // pread takes its own offset and leaves the file position alone, so later spills still append
    // at the end.
    const ssize_t got = pread(descriptor, buffer, sizeof buffer, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = fmt::format("the recording's temporary file cannot be read: {}", std::strerror(errno));
      return false;
    }
    if (got == 0) return true;
    out.append(buffer, static_cast<size_t>(got));
    offset += got;
  }
}

bool ReplayRecorder::Text(std::string& text, std::string& error) const {
  if (!_stoppedReason.empty()) {
    error = "the session's recording stopped: " + _stoppedReason;
    return false;
  }
  ordered_json header = ordered_json::object();
  if (_seed) header["seed"] = *_seed;
  header["step"] = _fixedStep;
  header["screen"] = {_startWidth, _startHeight};
  header["settings"] = SettingsJson(_settings);
  text = header.dump();
  // Taking off the brace lets the steps be appended as text, without loading a long recording into
  // a JSON tree.
  text.pop_back();  // the closing brace: the steps come last
  text += ",\"steps\":[";
  if (!ReadSpool(text, error)) return false;
  // Works on copies, so saving does not disturb the counters that the next spill continues from.
  int64_t idleFrames = _spooledIdle;
  int64_t steps = _spooledSteps;
  RenderFrames(text, idleFrames, steps);
  // Idle frames after the last input have no following step to write them out, so the replay would
  // end early without this.
  AppendIdle(text, steps, idleFrames);
  text += "\n]}\n";
  return true;
}

bool ReplayRecorder::Save(const std::filesystem::path& file, std::string& error) const {
  std::string text;
  // A recording that cannot be rendered leaves the target file untouched.
  return Text(text, error) && WriteWholeFile(file, text, error);
}

std::optional<std::filesystem::path> ReplayRecorder::SaveReplay(std::string& error) {
  const std::filesystem::path folder = _dataDirectory / kReplaysFolder;
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  if (code) {
    error = fmt::format("cannot make {}: {}", folder.string(), code.message());
    return std::nullopt;
  }
  const std::string stamp = FileStamp();
  std::filesystem::path file = folder / (stamp + ".json");
  // Two saves within one second share a stamp, so the second gets "-2". If the existence test
  // itself fails, it returns false and the loop ends, leaving Save to report any trouble.
  for (int copy = 2; std::filesystem::exists(file, code); ++copy)
    file = folder / fmt::format("{}-{}.json", stamp, copy);
  if (!Save(file, error)) return std::nullopt;
  return file;
}
