/*
 * Steps a fixture scene frame by frame and checks the poses an Animator puts on its object. Most
 * tests parse states from text, set a flag or trigger, step some frames and compare the transform
 * with the rest pose plus the state's offsets. The frame counts fit a step of 1/60 second, so 15
 * frames are half of a 0.5 second duration. Later tests cover the text form of a state and an
 * animator built from a template.
 */
#include "engine/EngineComponents.h"
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/IAlphaTarget.h"
#include "engine/anim/IAnchoredPositionTarget.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Animator;
using engine::AnimatorState;
using engine::GameObject;
using engine::Vec3;
using testing_support::kStep;

// Leaves room for the rounding that builds up over many steps; values that must not move at all
// are compared with EXPECT_FLOAT_EQ instead.
constexpr float kTolerance = 1e-3f;

// Text that does not parse marks the test as failed, with the parser's message, and yields a
// default state, so the test runs on without reading an empty optional.
AnimatorState State(const char* text) {
  std::string error;
  auto state = AnimatorState::Parse(text, error);
  EXPECT_TRUE(state.has_value()) << text << ": " << error;
  return state.value_or(AnimatorState{});
}

// Moves right by one unit per frame in Update, as game code moving its own object does.
class Walker : public engine::Component {
 public:
  void Update() override {
    Vec3 p = transform()->localPosition();
    transform()->SetLocalPosition({p.x + 1, p.y, p.z});
  }
};

// A fadeable, slidable UI element standing in for a canvas group on a rect transform.
class FakeUiElement : public engine::Component,
                      public engine::IAlphaTarget,
                      public engine::IAnchoredPositionTarget {
 public:
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float value) override { alpha = value; }
  engine::Vec2 GetAnchoredPosition() const override { return anchored; }
  void SetAnchoredPosition(engine::Vec2 value) override { anchored = value; }
  // Neither 1 for the alpha nor 0 for the position, so a return to the element's own values can be
  // told from a reset to plain ones.
  float alpha = 0.8f;
  engine::Vec2 anchored{10, 20};
};

class AnimatorTest : public testing_support::SceneFixture {
 protected:
  // The states are added after the component, in the order of the list. A test that must finish
  // the setup before the animator wakes deactivates the object first.
  Animator* MakeAnimator(GameObject* object, std::initializer_list<const char*> states) {
    auto* animator = object->AddComponent<Animator>();
    for (const char* text : states) animator->AddState(State(text));
    return animator;
  }
};

// The position adds to the rest pose and the scale multiplies it. At full pose y is 1 + 2 = 3, and
// the scale of 2,2 times 1.5,0.5 gives 3,1. With linear easing, half the duration gives half the
// change: y 2, angle 45 and scale 2.5,1.5.
TEST_F(AnimatorTest, FlagEasesPoseInOverDurationAndBackWhenCleared) {
  GameObject* unit = Create("Unit");
  unit->transform()->SetLocalPosition({1, 1, 5});
  unit->transform()->SetLocalScale({2, 2, 1});
  Animator* animator =
      MakeAnimator(unit, {"isDead position=0,2 rotation=90 scale=1.5,0.5 duration=0.5 ease=Linear"});

  animator->SetBool("isDead", true);
  EXPECT_TRUE(animator->GetBool("isDead"));
  StepFrames(15);  // half the duration
  EXPECT_NEAR(unit->transform()->localPosition().y, 2, kTolerance);
  EXPECT_NEAR(unit->transform()->localEulerAngles().z, 45, kTolerance);
  EXPECT_NEAR(unit->transform()->localScale().x, 2.5f, kTolerance);
  EXPECT_NEAR(unit->transform()->localScale().y, 1.5f, kTolerance);

  StepFrames(30);  // held past the duration: the full pose, relative to the rest scale
  EXPECT_NEAR(unit->transform()->localPosition().y, 3, kTolerance);
  EXPECT_NEAR(unit->transform()->localEulerAngles().z, 90, kTolerance);
  EXPECT_NEAR(unit->transform()->localScale().x, 3, kTolerance);
  EXPECT_NEAR(unit->transform()->localScale().y, 1, kTolerance);
  EXPECT_EQ(animator->currentStateName(), "isDead");

  animator->SetBool("isDead", false);
  // One frame more than the 30 of the duration, so that the way back has ended whatever the
  // rounding.
  StepFrames(31);
  const Vec3 rest = unit->transform()->localPosition();
  EXPECT_NEAR(rest.x, 1, kTolerance);
  EXPECT_NEAR(rest.y, 1, kTolerance);
  // Poses work in x and y, so the depth must come through exactly.
  EXPECT_FLOAT_EQ(rest.z, 5);
  EXPECT_NEAR(unit->transform()->localEulerAngles().z, 0, kTolerance);
  EXPECT_NEAR(unit->transform()->localScale().x, 2, kTolerance);
  EXPECT_EQ(animator->currentStateName(), "");
}

// A panel that opens shown: its start flag holds from the first frame, and clearing it hides the panel.
TEST_F(AnimatorTest, StartFlagsHoldFromWakingOn) {
  GameObject* panel = Create("Panel");
  // Kept inactive during setup, so the start flags are in place when the animator wakes.
  panel->SetActive(false);
  Animator* animator = MakeAnimator(panel, {"isShow position=0,250 duration=0.25 ease=Linear"});
  animator->startFlags = {"isShow"};
  panel->SetActive(true);
  // Checked before any frame has run: waking alone sets the flag.
  EXPECT_TRUE(animator->GetBool("isShow"));
  // 20 frames are a third of a second, past the 0.25 second ease.
  StepFrames(20);
  EXPECT_NEAR(panel->transform()->localPosition().y, 250, kTolerance);
  animator->SetBool("isShow", false);
  StepFrames(20);
  EXPECT_NEAR(panel->transform()->localPosition().y, 0, kTolerance);
}

// After 20 of 60 frames the InOutSine ease has reached a quarter of the way, about y 2.5. One
// frame after the flag is cleared the height may be no greater, and less than 0.5 below.
TEST_F(AnimatorTest, FlippingMidEaseContinuesFromTheCurrentPose) {
  GameObject* unit = Create("Unit");
  Animator* animator = MakeAnimator(unit, {"isShow position=0,10 duration=1 ease=InOutSine"});
  animator->SetBool("isShow", true);
  StepFrames(20);
  const float before = unit->transform()->localPosition().y;
  animator->SetBool("isShow", false);
  StepFrames(1);
  const float after = unit->transform()->localPosition().y;
  EXPECT_GT(before, 1);
  EXPECT_LE(after, before);
  EXPECT_GT(after, before - 0.5f);  // no jump back to rest
}

// The walker adds 1 to x each frame while the pose adds 0.5. After 20 frames x is 20.5, and after
// 40 it is exactly the walked 40: the offset is neither added again each frame nor left behind,
// and the walker's own steps are not undone.
TEST_F(AnimatorTest, PoseRidesOnTopOfMovementMadeByGameCode) {
  GameObject* unit = Create("Unit");
  unit->AddComponent<Walker>();
  Animator* animator = MakeAnimator(unit, {"isAttacking position=0.5,2 duration=0.1"});
  animator->SetBool("isAttacking", true);
  StepFrames(20);
  EXPECT_NEAR(unit->transform()->localPosition().x, 20.5f, kTolerance);
  EXPECT_NEAR(unit->transform()->localPosition().y, 2, kTolerance);
  animator->SetBool("isAttacking", false);
  StepFrames(20);
  EXPECT_NEAR(unit->transform()->localPosition().x, 40, kTolerance);
  EXPECT_NEAR(unit->transform()->localPosition().y, 0, kTolerance);
}

TEST_F(AnimatorTest, LoopBobsWhileFlagHoldsAndSettlesWhenCleared) {
  GameObject* boss = Create("Boss");
  // A period of 0.5 seconds is 30 frames, so the 60 frames below cover two whole bobs.
  Animator* animator = MakeAnimator(boss, {"isWalking loop=0,1 period=0.5"});
  animator->SetBool("isWalking", true);
  // Both start beyond any height reached, so the first sample replaces them.
  float low = 1e9f, high = -1e9f;
  for (int frame = 0; frame < 60; ++frame) {
    StepFrames(1);
    const float y = boss->transform()->localPosition().y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  EXPECT_NEAR(low, 0, 0.02f);
  EXPECT_NEAR(high, 1, 0.02f);
  EXPECT_NEAR(boss->transform()->localPosition().y, 0, 0.02f);  // two whole periods

  // Seven frames are about a quarter of the period, well off the ground, so that the drop after
  // clearing the flag can be seen.
  StepFrames(7);
  EXPECT_GT(boss->transform()->localPosition().y, 0.1f);
  animator->SetBool("isWalking", false);
  StepFrames(1);
  // The loop ends within one frame, with no ease back.
  EXPECT_FLOAT_EQ(boss->transform()->localPosition().y, 0);
}

// An entry state plays without a flag: it starts at its own pose, here scale 0, and eases to the
// rest pose over its duration.
TEST_F(AnimatorTest, EntranceStartsAtItsPoseAndRestartsFromTheBeginning) {
  GameObject* label = Create("WaveText");
  Animator* animator = MakeAnimator(label, {"Enter entry scale=0,0 duration=0.5 ease=Linear"});
  // Checked before the first frame, for an entrance seen at full size for one frame would flicker.
  EXPECT_NEAR(label->transform()->localScale().x, 0, kTolerance);
  EXPECT_EQ(animator->currentStateName(), "Enter");
  StepFrames(30);
  EXPECT_NEAR(label->transform()->localScale().x, 1, kTolerance);

  animator->Play(animator->currentStateName(), 0);
  // Play puts the pose on at once, without waiting for a step.
  EXPECT_NEAR(label->transform()->localScale().x, 0, kTolerance);
  StepFrames(15);
  EXPECT_NEAR(label->transform()->localScale().x, 0.5f, kTolerance);

  // The second argument is a share of the duration, not seconds: 0.5 seconds would already be the
  // end of this state, with the scale at 1.
  animator->Play("Enter", 0.5f);
  EXPECT_NEAR(label->transform()->localScale().x, 0.5f, kTolerance);

  // Disabling mid-entrance puts the object back at rest; enabling plays the entrance again.
  animator->SetEnabled(false);
  EXPECT_NEAR(label->transform()->localScale().x, 1, kTolerance);
  animator->SetEnabled(true);
  EXPECT_NEAR(label->transform()->localScale().x, 0, kTolerance);

  // An unknown name is logged and the test carries on.
  animator->Play("Missing");
  EXPECT_TRUE(log.Contains("has no state 'Missing'"));
}

// The offset adds to the element's own anchored position: 20 - 100 = -80, with x left at 10. A
// duration of 0.2 seconds is 12 frames, and after another 12 both the alpha and the position are
// back at the element's own values.
TEST_F(AnimatorTest, FadesAndSlidesThroughTheTargetInterfaces) {
  GameObject* panel = Create("Grid");
  auto* ui = panel->AddComponent<FakeUiElement>();
  Animator* animator = MakeAnimator(panel, {"isShow anchored=0,-100 alpha=0 duration=0.2 ease=Linear"});
  animator->SetBool("isShow", true);
  StepFrames(12);
  EXPECT_NEAR(ui->alpha, 0, kTolerance);
  EXPECT_NEAR(ui->anchored.y, -80, kTolerance);
  EXPECT_NEAR(ui->anchored.x, 10, kTolerance);
  animator->SetBool("isShow", false);
  StepFrames(12);
  EXPECT_NEAR(ui->alpha, 0.8f, kTolerance);
  EXPECT_NEAR(ui->anchored.y, 20, kTolerance);
}

TEST_F(AnimatorTest, PosesMoveTheVisualChildAndLeaveTheRootToNavigation) {
  // The object is held under construction until its visual and its state are set, so the animator
  // is complete when construction finishes.
  GameObject* other = scene().CreateUnderConstruction("Unit2", nullptr);
  GameObject* otherSprite = Create("Visual", other);
  auto* built = other->AddComponent<Animator>();
  built->visual = otherSprite->transform();
  built->AddState(State("isAttacking position=1,0"));
  scene().FinishConstruction(*other);
  built->SetBool("isAttacking", true);
  StepFrames(1);
  // The state names no duration, and the full pose is expected after a single frame.
  EXPECT_NEAR(otherSprite->transform()->localPosition().x, 1, kTolerance);
  // The root must stay exactly where it was, for a navigating unit is moved by its root and a pose
  // there would disturb its path.
  EXPECT_FLOAT_EQ(other->transform()->localPosition().x, 0);
}

// The duration is 6 frames. On the sixth the pose is full and the trigger already reads false;
// seven more frames take the object back to rest without any call to clear it.
TEST_F(AnimatorTest, TriggerReachesItsPoseThenClearsItself) {
  GameObject* tower = Create("Tower");
  Animator* animator = MakeAnimator(tower, {"Die rotation=30 duration=0.1 ease=Linear"});
  animator->SetTrigger("Die");
  StepFrames(6);
  EXPECT_NEAR(tower->transform()->localEulerAngles().z, 30, kTolerance);
  EXPECT_FALSE(animator->GetBool("Die"));
  StepFrames(7);
  EXPECT_NEAR(tower->transform()->localEulerAngles().z, 0, kTolerance);

  // A trigger that no state answers to must clear as well, or it would stay set for good.
  animator->SetTrigger("NoState");
  StepFrames(1);
  EXPECT_FALSE(animator->GetBool("NoState"));
}

// A unit that has stood at rest for a long time is passed over; when its flags change it must pose exactly as
// one that just woke, on top of wherever game code moved it meanwhile.
TEST_F(AnimatorTest, AnAnimatorLongAtRestPosesAsAFreshOne) {
  // One state of each kind: an eased flag, a loop and a trigger. Together they show whether
  // anything of the earlier activity is left in the rested animator.
  const std::initializer_list<const char*> states = {"isAttacking position=0,1 duration=0.2 ease=Linear",
                                                     "isWalking loop=0,0.5 period=0.4",
                                                     "Hit rotation=20 duration=0.1"};
  GameObject* rested = Create("Rested");
  Animator* restedAnimator = MakeAnimator(rested, states);
  restedAnimator->SetBool("isAttacking", true);
  // Three of the 12 frames, so the flag is cleared in the middle of the ease.
  StepFrames(3);
  restedAnimator->SetBool("isAttacking", false);
  // Ten seconds, far beyond the duration of any of the states.
  StepFrames(600);
  rested->transform()->SetLocalPosition({4, 0, 0});  // game code moves it while it rests
  StepFrames(2);

  GameObject* fresh = Create("Fresh");
  // Both objects stand at the same place, which leaves their past as the only difference.
  fresh->transform()->SetLocalPosition({4, 0, 0});
  Animator* freshAnimator = MakeAnimator(fresh, states);
  StepFrames(1);

  for (Animator* animator : {restedAnimator, freshAnimator}) {
    animator->SetBool("isAttacking", true);
    animator->SetBool("isWalking", true);
    animator->SetTrigger("Hit");
  }
  for (int frame = 0; frame < 40; ++frame) {
    StepFrames(1);
    // Clearing one flag midway brings the ease out into the comparison too, while the loop goes
    // on.
    if (frame == 20) {
      restedAnimator->SetBool("isAttacking", false);
      freshAnimator->SetBool("isAttacking", false);
    }
    // Much tighter than kTolerance, because both animators should go through the same calculation.
    // The assertion stops at the first frame that differs, as later ones would only repeat it.
    ASSERT_NEAR(rested->transform()->localPosition().y, fresh->transform()->localPosition().y, 1e-5f)
        << "frame " << frame;
    ASSERT_NEAR(rested->transform()->localEulerAngles().z, fresh->transform()->localEulerAngles().z, 1e-5f);
    ASSERT_EQ(restedAnimator->currentStateName(), freshAnimator->currentStateName());
  }
  // The place game code chose during the rest has become the new rest position, and is not pulled
  // back to the old one.
  EXPECT_FLOAT_EQ(rested->transform()->localPosition().x, 4);
}

// Sets every key read below in one text, in an order unlike that of the checks, and then reads a
// bare name to see the defaults.
TEST(AnimatorStateTest, ReadsTheTextForm) {
  const AnimatorState state = State(
      "isDead entry position=1,-2 anchored=3,4 scale=0.5,2 rotation=-90 alpha=0.25 duration=0.3 "
      "ease=InQuad loop=0,0.1 period=0.4");
  EXPECT_EQ(state.name, "isDead");
  EXPECT_TRUE(state.entry);
  EXPECT_EQ(state.position, (engine::Vec2{1, -2}));
  EXPECT_EQ(state.anchored, (engine::Vec2{3, 4}));
  EXPECT_EQ(state.scale, (engine::Vec2{0.5f, 2}));
  EXPECT_FLOAT_EQ(state.rotation, -90);
  // Giving an alpha is what makes a state fade; the bare state below does not.
  EXPECT_TRUE(state.fades);
  EXPECT_FLOAT_EQ(state.alpha, 0.25f);
  EXPECT_FLOAT_EQ(state.duration, 0.3f);
  EXPECT_EQ(state.ease, engine::Ease::InQuad);
  EXPECT_EQ(state.loop, (engine::Vec2{0, 0.1f}));
  EXPECT_FLOAT_EQ(state.period, 0.4f);

  const AnimatorState plain = State("isMoving");
  EXPECT_FALSE(plain.fades);
  // The default scale is 1,1 and not 0,0, since a pose's scale multiplies the rest scale.
  EXPECT_EQ(plain.scale, (engine::Vec2{1, 1}));
  EXPECT_EQ(plain.ease, engine::Ease::OutQuad);
}

// The texts cover a missing name, negative times, an unknown ease, a pair with a part missing or
// not a number, numbers that are not finite, letters after a number, an unknown key and a key
// without a value. Each must be refused as a whole and with a message, not read in part.
TEST(AnimatorStateTest, RefusesMalformedText) {
  const char* cases[] = {"",
                         "   ",
                         "duration=1",
                         "isDead duration=-1",
                         "isDead period=-0.5",
                         "isDead ease=Bounce",
                         "isDead position=1",
                         "isDead position=1,x",
                         "isDead alpha=nan",
                         "isDead rotation=inf",
                         "isDead rotation=12deg",
                         "isDead colour=1",
                         "isDead loop"};
  for (const char* text : cases) {
    std::string error;
    EXPECT_FALSE(AnimatorState::Parse(text, error).has_value()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace

namespace {

// One of the two states names an ease that does not exist. It is skipped with a warning while the
// other still works, so a mistake in one state does not cost the object its animator. The visual
// is given by name and must lead to the child built from the same template.
TEST_F(AnimatorTest, TemplateDescribesStatesAndVisualAndSkipsUnreadableStates) {
  // The template names its components by type, so the engine's types have to be registered before
  // it is built.
  engine::RegisterEngineComponents();
  auto unitTemplate = engine::Template::Parse(
      R"({"name": "Boss", "components": [{"type": "Animator", "visual": "Visual",
            "states": ["isWalking loop=0,1 period=0.5", "isDead ease=Bouncy"]}],
          "children": [{"name": "Visual"}]})",
      "Prefabs/Boss", [](std::string_view) { return std::optional<std::string>(); });
  GameObject* boss = engine::Instantiate(*unitTemplate);
  // An assertion rather than an expectation, as the next line uses the pointer.
  ASSERT_NE(boss, nullptr);
  auto* animator = boss->GetComponent<Animator>();
  ASSERT_EQ(animator->states().size(), 1u);
  EXPECT_TRUE(log.Contains("skips the state \"isDead ease=Bouncy\"", engine::LogLevel::Warning));

  animator->SetBool("isWalking", true);
  // Half of the 0.5 second period, where the loop stands at its top of 1.
  StepFrames(15);
  EXPECT_NEAR(boss->transform()->Find("Visual")->localPosition().y, 1, kTolerance);
  EXPECT_FLOAT_EQ(boss->transform()->localPosition().y, 0);
}

}  // namespace
