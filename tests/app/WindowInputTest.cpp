/*
 * Feeds synthetic SDL events through PumpWindowEvents and checks what reaches the game: pauses on
 * components, pointer and keys in Input, and the quit flag. Tests push events onto SDL's queue and
 * pump them with a 540 x 960 window size; those that read button or key state step a frame in
 * between. The routing argument can keep input from the game or let a listener hear the pauses as
 * well.
 */
#include "app/WindowInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

class PauseProbe : public Component {
 public:
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
};

class WindowInputTest : public testing_support::SceneFixture {
 protected:
  WindowInputTest() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    scene().GetSystem<InputSystem>();
    // Input is static, so a reset keeps one test's state from reaching the next.
    Input::Reset();
  }
  // SDL counts subsystem starts, so this quit balances the one in the constructor.
  ~WindowInputTest() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
  static void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&event);
  }
};

TEST_F(WindowInputTest, FocusChangesPauseOnceAndResume) {
  auto* probe = Create("probe")->AddComponent<PauseProbe>();
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PumpWindowEvents(scene(), 540, 960);
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PumpWindowEvents(scene(), 540, 960);
  // Four window events give two calls: losing focus and being minimized are one pause, being
  // restored and regaining focus one resume.
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
}

TEST_F(WindowInputTest, PointerAndKeysReachInputAndEscapeQuits) {
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 100;
  press.button.y = 60;  // from the top
  SDL_PushEvent(&press);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_r;
  SDL_PushEvent(&key);
  EXPECT_FALSE(PumpWindowEvents(scene(), 540, 960).quit);
  StepFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
  // SDL counts y from the top, so 60 in a window 960 high becomes 960 - 60 = 900.
  EXPECT_EQ(Input::mousePosition(), (Vec2{100, 900}));  // bottom-left origin

  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  EXPECT_TRUE(PumpWindowEvents(scene(), 540, 960).quit);
}

TEST_F(WindowInputTest, TheRightAndMiddleButtonsReachInputAsButtonsOneAndTwo) {
  // SDL numbers the middle button 2 and the right one 3, while Input has right as 1 and middle as
  // 2, so subtracting one would swap them.
  for (const auto& [sdlButton, index] : {std::pair{SDL_BUTTON_RIGHT, 1}, std::pair{SDL_BUTTON_MIDDLE, 2}}) {
    SCOPED_TRACE(index);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = static_cast<Uint8>(sdlButton);
    SDL_PushEvent(&press);
    PumpWindowEvents(scene(), 540, 960);
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(index));
    EXPECT_FALSE(Input::GetMouseButton(0));
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&release);
    PumpWindowEvents(scene(), 540, 960);
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(index));
  }
}

// A replay being watched hears nothing from the player but the way out; a recording hears every pause.
TEST_F(WindowInputTest, AWatchedReplayTakesNoInputAndARecordingHearsEachPause) {
  auto* probe = Create("probe")->AddComponent<PauseProbe>();
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&press);
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&escape);
  EXPECT_TRUE(PumpWindowEvents(scene(), 540, 960, {.feedGame = false, .onApplicationPause = {}}).quit);
  // Read without stepping a frame, which shows that the press was not even queued.
  EXPECT_TRUE(Input::PendingEvents().empty());
  EXPECT_TRUE(probe->calls.empty());

  std::vector<bool> heard;
  const WindowInputRouting recording{
      .onApplicationPause = [&heard](bool paused) { heard.push_back(paused); }};
  // The focus loss during the replay must leave no paused state behind, or this second loss would
  // count as a repeat and go unheard.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PumpWindowEvents(scene(), 540, 960, recording);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PumpWindowEvents(scene(), 540, 960, recording);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(probe->calls, heard);
}

}  // namespace
