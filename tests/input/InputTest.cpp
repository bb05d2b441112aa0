/*
 * Checks how events fed through InputFeed turn into the state that Input reports. Events wait
 * until the next frame starts, so each test feeds first, steps, and then reads. Input is reached
 * through static calls and shared by all tests, so the fixture resets it on both sides of each
 * one.
 */
#include <gtest/gtest.h>

#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "tests/support/SceneFixture.h"

namespace {
using engine::Input;
using engine::InputFeed;
using engine::KeyCode;

class InputTest : public testing_support::SceneFixture {
 protected:
  InputTest() {
    Input::Reset();
    scene().GetSystem<engine::InputSystem>();
  }
  ~InputTest() override { Input::Reset(); }
};

TEST_F(InputTest, FedEventsTakeEffectNextFrameAndDownLastsOneFrame) {
  InputFeed::MovePointer({12, 34});
  InputFeed::PressPointer();
  InputFeed::PressKey(KeyCode::R);
  EXPECT_FALSE(Input::GetMouseButton(0));  // not before the frame starts
  EXPECT_EQ(Input::mousePosition(), engine::Vec2(0, 0));

  StepFrames(1);
  EXPECT_EQ(Input::mousePosition(), engine::Vec2(12, 34));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
  EXPECT_TRUE(Input::anyKeyDown());

  InputFeed::PressKey(KeyCode::R);  // a repeat while held is no new press
  StepFrames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::R));
  EXPECT_TRUE(Input::GetKey(KeyCode::R));

  InputFeed::ReleasePointer();
  InputFeed::ReleaseKey(KeyCode::R);
  StepFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::R));
  // A frame with no new events: the released state, like the pressed one, must clear by itself.
  StepFrames(1);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::R));
}

// Press and release arrive in the same frame, so GetKeyDown is the only one of the two reads that
// sees the tap; code that polls GetKey alone would miss it.
TEST_F(InputTest, TappedKeyIsDownForOneFrameAndNotHeld) {
  InputFeed::TapKey(KeyCode::Alpha2);
  StepFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha2));
  EXPECT_FALSE(Input::GetKey(KeyCode::Alpha2));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha1));
  StepFrames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha2));
}

TEST_F(InputTest, OutOfRangeButtonsAndKeysReadAsUp) {
  InputFeed::PressPointer(7);
  InputFeed::PressKey(static_cast<KeyCode>(999));
  InputFeed::PressKey(KeyCode::None);
  StepFrames(1);
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_FALSE(Input::GetMouseButtonDown(-1));
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(999)));
  // Neither the key numbered 999 nor None may count as a press, even in the summary over all keys.
  EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputTest, ResetRestoresTheCursor) {
  // Both settings are first moved away from the values expected below, so the checks cannot pass
  // on a cursor that Reset left alone.
  engine::Cursor::SetVisible(false);
  engine::Cursor::SetLockState(engine::CursorLockMode::Confined);
  Input::Reset();
  EXPECT_TRUE(engine::Cursor::visible());
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
}

}  // namespace
