#include "app/ReplayRecorder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

using namespace engine;

namespace {

// Hears the pauses the window (or a replay of it) sends.
class PauseProbe : public Component {
 public:
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
};

struct FrameSeen {
  std::vector<Input::Event> events;
  int screenWidth;
  float step;
};

using testing_support::kStep;

// The events as text, to the last bit of each coordinate, so a difference reads as one.
std::string Describe(const std::vector<Input::Event>& events) {
  std::string text;
  for (const Input::Event& event : events)
    text += fmt::format("{}:{}:{:a},{:a} ", int(event.kind), event.index, event.position.x, event.position.y);
  return text;
}

class ReplayRecorderTest : public testing_support::SceneFixture {
 protected:
  ReplayRecorderTest() {
    scene().GetSystem<InputSystem>();
    probe = Create("Probe")->AddComponent<PauseProbe>();
  }

  // What the coming frame's input phase will see.
  static FrameSeen Seen(float step) {
    const auto pending = Input::PendingEvents();
    return {{pending.begin(), pending.end()}, Screen::width(), step};
  }

  PauseProbe* probe;
};

class ReplayRecorderSpillTest : public ReplayRecorderTest, public testing::WithParamInterface<size_t> {};

// A window's frames, odd steps, a pause, a resize and every kind of input come back frame for frame, whether
// the frames stayed in memory or went to the temporary file after every frame or two.
TEST_P(ReplayRecorderSpillTest, ARecordingPlaysBackEveryFramesInputAndStepExactly) {
  const testing_support::TempDirectory temp;
  ReplayRecorder recorder(42, kStep, temp.Path(), {{"coins", 7}, {"speed", 1.5f}, {"name", std::string("x")}},
                          GetParam());
  std::vector<FrameSeen> recorded;
  const auto frame = [&](float step) {
    recorded.push_back(Seen(step));
    recorder.CaptureFrame(step);
    scene().Tick(step);
  };
  InputFeed::MovePointer({270.3f, 401.7f});
  InputFeed::PressPointer(0);
  frame(kStep);
  frame(kStep);  // idle
  frame(kStep);
  InputFeed::ReleasePointer(0);
  InputFeed::PressKey(KeyCode::R);
  frame(0.0213f);
  recorder.ApplicationPaused(true);
  InputFeed::ReleaseKey(KeyCode::R);
  InputFeed::PressPointer(1);
  Screen::SetSize(1080, 1920);
  frame(kStep);
  recorder.ApplicationPaused(false);
  frame(0.3333f);
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  probe->calls.clear();

  std::string writeError;
  ASSERT_TRUE(recorder.Save(temp / "replay.json", writeError)) << writeError;
  std::ifstream in(temp / "replay.json");
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(text.find(R"({"waitFrames":2})"), std::string::npos) << text;
  std::string error;
  std::optional<ScriptRunner> replay = ScriptRunner::Parse(text, "replay.json", error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->start().seed, 42u);
  EXPECT_EQ(replay->start().step, kStep);
  ASSERT_TRUE(replay->start().settings);
  EXPECT_EQ(replay->start().settings->size(), 3u);

  std::vector<FrameSeen> played;
  while (replay->BeforeFrame(scene(), nullptr)) {
    const float step = replay->frameStep().value_or(kStep);
    played.push_back(Seen(step));
    scene().Tick(step);
  }
  ASSERT_EQ(played.size(), recorded.size());
  for (size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(Describe(played[i].events), Describe(recorded[i].events)) << "frame " << i;
    EXPECT_EQ(played[i].step, recorded[i].step) << "frame " << i;
    EXPECT_EQ(played[i].screenWidth, recorded[i].screenWidth) << "frame " << i;
  }
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(FramesKeptInMemory, ReplayRecorderSpillTest,
                         testing::Values(ReplayRecorder::kFramesInMemory, 1, 2));

TEST_F(ReplayRecorderTest, SavedReplaysGoToTheDataFoldersReplaysAndNeverOverwriteOneAnother) {
  const testing_support::TempDirectory temp;
  ReplayRecorder recorder(std::nullopt, kStep, temp / "data", {});
  recorder.CaptureFrame(kStep);
  std::string error;
  const auto first = recorder.SaveReplay(error);
  const auto second = recorder.SaveReplay(error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_NE(*first, *second);
  EXPECT_EQ(first->parent_path(), temp / "data" / "replays");
  EXPECT_EQ(first->extension(), ".json");
  EXPECT_TRUE(ScriptRunner::Load(second->string(), error)) << error;

  // A data folder that cannot hold the folder: the reason, not a success.
  std::ofstream(temp / "blocked") << "a file";
  ReplayRecorder blocked(std::nullopt, kStep, temp / "blocked", {});
  EXPECT_FALSE(blocked.SaveReplay(error));
  EXPECT_NE(error.find("blocked"), std::string::npos) << error;
}

// A session idle for longer than a script's longest wait still reads back, as waits one after another; the
// idle stretch spans many spills of the kept frames.
TEST_F(ReplayRecorderTest, LongIdleStretchesAreKeptAsWaitsTheReaderTakes) {
  ReplayRecorder recorder(std::nullopt, kStep, {}, {}, 1);
  recorder.CaptureFrame(0.02f);  // a frame of its own step, so that the idle ones follow a spilled step
  for (int frame = 0; frame < ScriptRunner::kMaxFrames + 5; ++frame) recorder.CaptureFrame(kStep);
  std::string text, error;
  ASSERT_TRUE(recorder.Text(text, error)) << error;
  EXPECT_EQ(nlohmann::ordered_json::parse(text)["steps"],
            nlohmann::ordered_json::parse(
                R"([{"frame": {"step": 0.019999999552965164}}, {"waitFrames": 216000}, {"waitFrames": 5}])"));
  EXPECT_TRUE(ScriptRunner::Parse(text, "long", error)) << error;
}

}  // namespace
