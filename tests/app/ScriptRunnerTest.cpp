/*
 * Plays small JSON scripts against a live canvas scene and checks what the game saw: clicks
 * counted, a picture dragged, buttons going down and up, and the number of frames used. A script
 * goes through ScriptRunner::Parse, which yields a runner or an error text, and the runner's
 * BeforeFrame is then called ahead of each scene tick until Finished. The frame counts are exact
 * because the tests pin down what each kind of step costs. Two tables of refused scripts compare
 * error texts word for word, so rewording a message in the parser means changing it here too.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// Follows drags, as a draggable picture in a scene would.
class Follower : public Component, public IDragHandler {
 public:
  void OnDrag(PointerEventData& data) override {
    auto* rect = static_cast<RectTransform*>(transform());
    // The drag delta is in screen pixels while the anchored position is in canvas units, hence the
    // division: at a scale factor of 0.5, a 10 pixel move shifts the picture by 20 units. The
    // component must sit on an object with a RectTransform somewhere under a Canvas.
    rect->SetAnchoredPosition(rect->anchoredPosition() +
                              data.delta / gameObject()->GetComponentInParent<Canvas>()->scaleFactor());
  }
};

// Gives each test a canvas with a button that counts its clicks and a picture that follows drags,
// along with the helpers that parse a script and play it to its end.
class ScriptRunnerTest : public testing_support::SceneFixture {
 protected:
  ScriptRunnerTest() {
    // The returned systems are not kept; the calls are made for their effect on the scene, before
    // anything that takes input is created.
    scene().GetSystem<InputSystem>();
    scene().GetSystem<EventSystem>();
    GameObject* canvas = Create("Canvas");
    canvas->AddComponent<Canvas>();
    // Button and picture lie 300 units to either side of the centre and are 200 wide, so they span
    // 200 to 400 and -400 to -200. They never overlap at the start, and a click aimed at one
    // cannot land on the other.
    button = Element("Button", canvas, {300, 0});
    button->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    picture = Element("Picture", canvas, {-300, 0});
    picture->AddComponent<Follower>();
  }
  GameObject* Element(const char* name, GameObject* canvas, Vec2 position) {
    GameObject* object = Create(name, canvas);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetSizeDelta({200, 200});
    rect->SetAnchoredPosition(position);
    object->AddComponent<Image>();
    return object;
  }
  // For scripts that are meant to parse; refused ones call Parse directly. No step is passed, so
  // seconds are turned into frames at Parse's default, under which 0.5 seconds makes 30 frames.
  ScriptRunner Load(const char* text) {
    std::string error;
    std::optional<ScriptRunner> runner = ScriptRunner::Parse(text, "test", error);
    EXPECT_TRUE(runner.has_value()) << error;
    return std::move(*runner);
  }
  // Returns how many frames the script took, counting the one on which it reports being finished.
  // The tests rely on this number to the frame.
  int Play(ScriptRunner& runner) {
    int frames = 0;
    // The cap turns a script that never finishes into a wrong frame count instead of a hung test
    // run. A script longer than 1000 frames would be cut off here.
    while (!runner.Finished() && frames < 1000) {
      // The runner has to act before the tick, so that the input it feeds is seen by the same
      // frame.
      runner.BeforeFrame(scene(), nullptr);
      scene().Tick(testing_support::kStep);
      ++frames;
    }
    // These two frames let the scene act on the last input. They are left out of the returned
    // count.
    StepFrames(2);
    return frames;
  }
  GameObject* button;
  GameObject* picture;
  int clicks = 0;
};

TEST_F(ScriptRunnerTest, ClicksOnObjectsAndDragsAsAHandWould) {
  ScriptRunner runner = Load(R"({"steps": [
      {"click": {"path": "/Canvas/Button"}}, {"waitFrames": 2}, {"click": {"path": "/Canvas/Button"}},
      {"drag": {"from": {"path": "/Canvas/Picture"}, "to": {"canvas": [540, 1460]}, "frames": 10}}]})");
  const int frames = Play(runner);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(runner.failures(), 0);
  // Three frames for each click, two for the wait, and the remaining 13 for the drag, whose
  // "frames": 10 covers just the movement: 21 in all.
  EXPECT_EQ(frames, 3 + 2 + 3 + 12 + 1);
  // The canvas point (540, 1460) is 500 reference pixels above the centre, right where the drag ended.
  const Vec2 moved = static_cast<RectTransform*>(picture->transform())->anchoredPosition();
  // The picture began at (-300, 0). The target's x of 540 is the centre of the canvas, so x ends
  // at 0, and 1460 - 960 gives 500 for y. This only comes out if the deltas handed to OnDrag add
  // up to the whole path from press to release.
  EXPECT_NEAR(moved.x, 0, 1.0f);
  EXPECT_NEAR(moved.y, 500, 1.0f);
}

TEST_F(ScriptRunnerTest, BadScriptsAreRefusedNamingTheStep) {
  // Each pair is a script and the complete error: the source name given to Parse, the path to the
  // offending step or key, then the reason. Several numbers are picked for the way they would slip
  // through a careless conversion: 4294967296 wraps to 0 in 32 bits, 2147483647 is the largest
  // int, and 1e300 fits a double but not a float, whereas 1e400 fits neither and is stopped by the
  // JSON parser. In the last case the outer 10000 uses up part of the overall limit of 10000000,
  // leaving 1000 for the inner repeat.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"steps": [{"jump": 1}]})", "test: steps[0]: unknown step \"jump\""},
      {R"({"steps": [{"wait": 1}, {"key": "Hyper"}]})", "test: steps[1].key: unknown key \"Hyper\""},
      {R"({"steps": [{"drag": {"from": {"path": "/A"}}}]})",
       "test: steps[0].drag: takes \"from\" and \"to\" targets"},
      {R"({"moves": []})", "test: a script is {\"steps\": [...]}"},
      {R"({"steps": [{"press": {"button": 3}}]})",
       "test: steps[0].press.button: takes a whole number from 0 to 2"},
      // Values of the wrong kind or out of range name the step and the key instead of aborting the game.
      {R"({"steps": [{"move": {"canvas": "540, 960"}}]})",
       "test: steps[0].move.canvas: takes [x, y], two numbers from -100000 to 100000"},
      {R"({"steps": [{"wait": 1}, {"click": {"canvas": null}}]})",
       "test: steps[1].click.canvas: takes [x, y], two numbers from -100000 to 100000"},
      {R"({"steps": [{"move": {"canvas": {"x": 1, "y": 2}}}]})",
       "test: steps[0].move.canvas: takes [x, y], two numbers from -100000 to 100000"},
      {R"({"steps": [{"move": {"canvas": [1e400, 0]}}]})",
       "test: not valid JSON at line 1, column 38: number overflow parsing '1e400'"},
      {R"({"steps": [{"move": {"canvas": [1e300, 0]}}]})",
       "test: steps[0].move.canvas: takes [x, y], two numbers from -100000 to 100000"},
      {R"({"steps": [{"move": {"path": 5}}]})", "test: steps[0].move.path: takes a scene path"},
      {R"({"steps": [{"drag": {"from": {"path": "/A"}, "to": {"path": "/B"}, "frames": "12"}}]})",
       "test: steps[0].drag.frames: takes a whole number from 1 to 216000"},
      {R"({"steps": [{"drag": {"from": {"path": "/A"}, "to": {"path": "/B"}, "frames": 2147483647}}]})",
       "test: steps[0].drag.frames: takes a whole number from 1 to 216000"},
      {R"({"steps": [{"drag": {"from": {"path": "/A"}, "to": {"path": "/B"}, "release": "no"}}]})",
       "test: steps[0].drag.release: takes true or false"},
      {R"({"steps": [{"drag": {"from": {"path": "/A"}, "to": {"path": "/B"}, "frame": 3}}]})",
       "test: steps[0].drag: has no member \"frame\""},
      {R"({"steps": [{"wait": 1e300}]})", "test: steps[0].wait: takes seconds from 0 to 3600"},
      {R"({"steps": [{"wait": -0.5}]})", "test: steps[0].wait: takes seconds from 0 to 3600"},
      {R"({"steps": [{"waitFrames": 4294967296}]})",
       "test: steps[0].waitFrames: takes a whole number from 0 to 216000"},
      {R"({"steps": [{"waitFrames": 2.5}]})",
       "test: steps[0].waitFrames: takes a whole number from 0 to 216000"},
      {R"({"steps": [{"press": true}]})", R"(test: steps[0].press: takes {} or {"button": 1})"},
      {R"({"steps": [{"screenshot": 7}]})", "test: steps[0].screenshot: takes a file name"},
      {R"({"steps": [{"waitFor": {"path": "/A", "timeout": -1}}]})",
       "test: steps[0].waitFor.timeout: takes seconds from 0 to 3600"},
      {R"({"steps": [{"waitFor": {"path": "/A", "visible": true}}]})",
       "test: steps[0].waitFor: has no member \"visible\""},
      {R"({"steps": [{"waitFor": "/A"}]})",
       R"(test: steps[0].waitFor: takes {"path": "/Scene/Path"} with "active" and "timeout" if wanted)"},
      {std::string(100000, '['), "test: not valid JSON at line 1, column 65: nesting deeper than 64 levels"},
      // Repeats: bounded, never empty, and a bad step inside one is named by its place in the nesting.
      {R"({"steps": [{"repeat": {"times": 0, "steps": [{"wait": 1}]}}]})",
       "test: steps[0].repeat.times: takes a whole number from 1 to 10000000"},
      {R"({"steps": [{"repeat": {"times": "2", "steps": [{"wait": 1}]}}]})",
       "test: steps[0].repeat.times: takes a whole number from 1 to 10000000"},
      {R"({"steps": [{"repeat": {"times": 2, "steps": []}}]})",
       "test: steps[0].repeat.steps: takes a list of one step or more"},
      {R"({"steps": [{"repeat": {"steps": [{"wait": 1}]}}]})",
       R"(test: steps[0].repeat: takes {"times": N, "steps": [...]})"},
      {R"({"steps": [{"repeat": {"times": 2, "steps": [{"wait": 1}], "until": 3}}]})",
       "test: steps[0].repeat: has no member \"until\""},
      {R"({"steps": [{"wait": 1}, {"repeat": {"times": 2, "steps": [{"wait": 1}, {"key": "Hyper"}]}}]})",
       "test: steps[1].repeat.steps[1].key: unknown key \"Hyper\""},
      // Nested repeats multiply: 10000 times 10000 would play the inner steps a hundred million times.
      {R"({"steps": [{"repeat": {"times": 10000, "steps": [{"repeat": {"times": 10000, "steps": [{"wait": 1}]}}]}}]})",
       "test: steps[0].repeat.steps[0].repeat.times: takes a whole number from 1 to 1000"},
  };
  for (const auto& [text, expected] : cases) {
    // Declared inside the loop so that a message left by one case cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(ScriptRunner::Parse(text, "test", error).has_value());
    EXPECT_EQ(error, expected);
  }
}

TEST_F(ScriptRunnerTest, RepeatsPlayTheirStepsOverAgainNestedOrNot) {
  ScriptRunner runner = Load(R"({"steps": [
      {"repeat": {"times": 3, "steps": [
        {"click": {"path": "/Canvas/Button"}},
        {"repeat": {"times": 2, "steps": [{"waitFrames": 1}, {"click": {"path": "/Canvas/Button"}}]}}]}},
      {"click": {"path": "/Canvas/Button"}}]})");
  const int frames = Play(runner);
  // Each of the 3 outer passes clicks once itself and twice through the inner repeat, and one
  // click follows the loops: 10.
  EXPECT_EQ(clicks, 3 * (1 + 2) + 1);
  EXPECT_EQ(runner.failures(), 0);
  // An inner pass is a one-frame wait and a three-frame click, so an outer pass takes 3 + 2 * 4 =
  // 11 frames, and 3 * 11 + 3 = 36. Unlike a script ending in a wait, one ending in a click
  // finishes on the click's own last frame, so nothing is added for running out.
  EXPECT_EQ(frames, 3 * (3 + 2 * (1 + 3)) + 3);
}

// A repeat of steps that use no frame would otherwise hold a single frame for millions of steps.
TEST_F(ScriptRunnerTest, StepsThatUseNoFrameSpillIntoTheNextFrame) {
  ScriptRunner runner = Load(R"({"steps": [{"repeat": {"times": 25000, "steps": [{"waitFrames": 0}]}}]})");
  // A single call must give up before the script is done. The 50001 steps are two for each of the
  // 25000 passes plus one, so five full frames handle 50000 and a sixth takes the last.
  runner.BeforeFrame(scene(), nullptr);
  EXPECT_FALSE(runner.Finished());
  EXPECT_EQ(Play(runner), 5);  // 50001 steps at 10000 a frame: six frames, the first played above
}

TEST_F(ScriptRunnerTest, WaitsInSecondsRoundUpToWholeFrames) {
  // Half a second is 30 steps of a sixtieth, so rounding up must not let float error add a 31st.
  // The two zero waits cost no frame at all.
  ScriptRunner runner = Load(R"({"steps": [{"wait": 0.5}, {"waitFrames": 0}, {"wait": 0}]})");
  EXPECT_EQ(Play(runner), 30 + 1);  // and the frame on which the script runs out
}

TEST_F(ScriptRunnerTest, SecondsBecomeFramesAtTheRunsStep) {
  std::string error;
  // At 120 frames a second the same half second becomes 60 frames. Play still ticks the scene by
  // kStep, so the count depends only on the step given to Parse.
  std::optional<ScriptRunner> runner =
      ScriptRunner::Parse(R"({"steps": [{"wait": 0.5}]})", "test", error, 1 / 120.0f);
  ASSERT_TRUE(runner.has_value()) << error;
  EXPECT_EQ(Play(*runner), 60 + 1);
}

// A script waits for what the game shows rather than guessing how long it takes.
TEST_F(ScriptRunnerTest, WaitForHoldsUntilTheObjectIsActiveOrTimesOut) {
  picture->SetActive(false);
  ScriptRunner shows = Load(R"({"steps": [{"waitFor": {"path": "/Canvas/Picture", "timeout": 10}}]})");
  for (int frame = 0; frame < 20; ++frame) {
    shows.BeforeFrame(scene(), nullptr);
    // Switched on after the runner has looked in frame 9, so frame 10 is the first to find it
    // active. The loop's 20 frames are far short of the 10 second timeout, so finishing without a
    // failure can only come from the object appearing.
    if (frame == 9) picture->SetActive(true);
    scene().Tick(testing_support::kStep);
  }
  EXPECT_TRUE(shows.Finished());
  EXPECT_EQ(shows.failures(), 0);

  ScriptRunner hides = Load(R"({"steps": [{"waitFor": {"path": "/Canvas/Picture", "active": false}}]})");
  picture->SetActive(false);
  // The picture is already inactive when the runner first looks, so the wait is met at once and
  // the script ends on its first frame.
  EXPECT_EQ(Play(hides), 1);

  ScriptRunner never = Load(R"({"steps": [{"waitFor": {"path": "/Canvas/Nothing", "timeout": 0.25}}]})");
  // A quarter of a second is 15 frames, plus the one on which the script runs out. A timeout is
  // counted and logged as a failure, yet the script still comes to its end.
  EXPECT_EQ(Play(never), 15 + 1);
  EXPECT_EQ(never.failures(), 1);
  EXPECT_TRUE(log.Contains("/Canvas/Nothing was still missing or inactive after the wait's timeout"));
}

TEST_F(ScriptRunnerTest, AMissingTargetCountsAsAFailedStep) {
  ScriptRunner runner = Load(R"({"steps": [{"click": {"path": "/Canvas/Nothing"}}, {"key": "R"}]})");
  Play(runner);
  // Only the click fails; the key step after it adds no failure. The zero clicks show that a
  // missing target is not replaced by a press somewhere else.
  EXPECT_EQ(runner.failures(), 1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptRunnerTest, PressesReleasesAndClicksUseTheButtonTheyName) {
  ScriptRunner runner = Load(R"({"steps": [
      {"press": {"button": 1}}, {"release": {"button": 1}}, {"click": {"path": "/Canvas/Button", "button": 1}}]})");
  std::vector<std::string> seen;  // per frame: which buttons went down and up
  while (!runner.Finished()) {
    runner.BeforeFrame(scene(), nullptr);
    StepFrames(1);
    // Read after the frame has run, because the down and up states hold for a single frame. The
    // left button is included so that a step falling back to button 0 would show up as " left".
    seen.push_back(std::string(Input::GetMouseButtonDown(1) ? "down" : "") +
                   (Input::GetMouseButtonUp(1) ? "up" : "") + (Input::GetMouseButton(0) ? " left" : ""));
  }
  // Press and release take one frame each. The click then takes three: one with no button change,
  // one down and one up.
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "", "down", "up"}));
  EXPECT_EQ(clicks, 0);  // a right click is no click of the button
}

}  // namespace

// Covers what a recording has beyond a plain script: the run's seed, step, screen and settings,
// and frames with their own step and input events. The fixture lives in the unnamed namespace
// closed above but can still be named here, as its members are visible in the enclosing scope.
TEST_F(ScriptRunnerTest, BadRecordingsAreRefusedNamingTheStepAndTheKey) {
  // The run's step must lie between 0.001 and 0.25 seconds, while a single frame's step may be
  // anything from 0 to 1. An event is named by its index in the input list: with a good move first
  // and a bad one second, the error points at input[1]. The seed's upper bound is the largest
  // unsigned 64-bit number, but whole-number settings must fit a signed 32-bit one.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"steps": [], "seed": -1})", "test: seed: takes a whole number from 0 to 18446744073709551615"},
      {R"({"steps": [], "seed": 1.5})", "test: seed: takes a whole number from 0 to 18446744073709551615"},
      {R"({"steps": [], "step": 0})", "test: step: takes seconds from 0.001 to 0.25"},
      {R"({"steps": [], "screen": [540]})", "test: screen: takes [width, height]"},
      {R"({"steps": [], "screen": [0, 960]})", "test: screen: takes a whole number from 1 to 99999"},
      {R"({"steps": [], "settings": {"coins": [1]}})", "test: settings.coins: takes a number or a text"},
      {R"({"steps": [], "settings": {"coins": 4294967296}})",
       "test: settings.coins: takes a whole number from -2147483648 to 2147483647"},
      {R"({"steps": [], "replay": true})", "test: has no member \"replay\""},
      {R"({"steps": [{"frame": []}]})",
       R"(test: steps[0].frame: takes {"step": seconds, "input": [...]}, both if wanted)"},
      {R"({"steps": [{"frame": {"step": 2}}]})", "test: steps[0].frame.step: takes seconds from 0 to 1"},
      {R"({"steps": [{"frame": {"step": -0.01}}]})", "test: steps[0].frame.step: takes seconds from 0 to 1"},
      {R"({"steps": [{"frame": {"inputs": []}}]})", "test: steps[0].frame: has no member \"inputs\""},
      {R"({"steps": [{"frame": {"input": {"move": [1, 2]}}}]})",
       "test: steps[0].frame.input: takes a list of events"},
      {R"({"steps": [{"frame": {"input": [["move", 1]]}}]})",
       "test: steps[0].frame.input[0]: \"move\" takes 2 values"},
      {R"({"steps": [{"frame": {"input": [["move", 1, 2], ["move", "1", 2]]}}]})",
       "test: steps[0].frame.input[1]: takes [x, y], two numbers from -100000 to 100000"},
      {R"({"steps": [{"frame": {"input": [["press", 3]]}}]})",
       "test: steps[0].frame.input[0]: takes a whole number from 0 to 2"},
      {R"({"steps": [{"frame": {"input": [["keyDown", "Hyper"]]}}]})",
       "test: steps[0].frame.input[0]: unknown key \"Hyper\""},
      {R"({"steps": [{"frame": {"input": [["pause", 1]]}}]})",
       "test: steps[0].frame.input[0]: \"pause\" takes true or false"},
      {R"({"steps": [{"frame": {"input": [["screen", 540, 100000]]}}]})",
       "test: steps[0].frame.input[0]: takes a whole number from 1 to 99999"},
      {R"({"steps": [{"frame": {"input": [["wheel", 1]]}}]})",
       R"(test: steps[0].frame.input[0]: takes ["move", x, y], ["press", button], ["release", button], )"
       R"(["keyDown", key], ["keyUp", key], ["pause", true or false] or ["screen", width, height])"},
  };
  for (const auto& [text, expected] : cases) {
    std::string error;
    EXPECT_FALSE(ScriptRunner::Parse(text, "test", error).has_value()) << text;
    EXPECT_EQ(error, expected);
  }
}

TEST_F(ScriptRunnerTest, EveryKeyNameReadsBackAsItsKey) {
  // Walks the codes strictly between None and Count, so a key added to the enum is covered without
  // touching this test. A key whose name is not recognised fails, and so does one of any two keys
  // that share a name.
  for (int code = int(KeyCode::None) + 1; code < int(KeyCode::Count); ++code) {
    const auto key = static_cast<KeyCode>(code);
    EXPECT_EQ(ScriptRunner::KeyFromName(ScriptRunner::KeyName(key)), key) << ScriptRunner::KeyName(key);
  }
}
