/*
 * Feeds pointer moves, presses and releases into the input system, steps a frame and checks which
 * UI objects hear of it and in what order. Recorder components append to one shared list of
 * strings, so a test compares the full order of events across objects in one go. Other tests put
 * real buttons on the canvas and count clicks, either through listeners or through calls written
 * as text. Input takes effect only when a frame is stepped, so several inputs fed before one step
 * belong to the same frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MethodVisitor.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "tests/ui/UiFixture.h"

namespace {
using engine::GameObject;
using engine::InputFeed;
using engine::PointerEventData;
using engine::Vec2;

using Events = std::vector<std::string>;

// Writes "<object>:<event>" for every pointer event it receives; end-drag also names the object under the
// pointer.
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  // The list belongs to the test and is held by reference, so the record outlasts a recorder that
  // is destroyed midway.
  explicit Recorder(Events& events) : _events(events) {}
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin-drag"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData& data) override {
    // The pointer may be over no object at the end of a drag, so the null case gets a name of its
    // own.
    GameObject* under = data.pointerCurrentRaycast.gameObject.Get();
    Note("end-drag over " + (under ? under->name : std::string("nothing")));
  }

 private:
  void Note(const std::string& what) { _events.push_back(gameObject()->name + ":" + what); }
  Events& _events;
};

class EventSystemTest : public testing_support::UiFixture {
 protected:
  EventSystemTest() {
    // Asking for a system is enough to have it in the scene. Both are asked for here so that they
    // take part in every later step.
    scene().GetSystem<engine::InputSystem>();
    scene().GetSystem<engine::EventSystem>();
    canvas = MakeCanvas();
  }

  // An image with a recorder; `position` in canvas units from the canvas centre (2 units per pixel here).
  GameObject* MakeTarget(const char* name, Vec2 position, GameObject* parent = nullptr) {
    GameObject* object = MakeImage(name, parent ? parent : canvas, position, {100, 100});
    object->AddComponent<Recorder>(events);
    return object;
  }
  void MoveTo(Vec2 screen) {
    InputFeed::MovePointer(screen);
    StepFrames(1);
  }
  void Press() {
    InputFeed::PressPointer();
    StepFrames(1);
  }
  void Release() {
    InputFeed::ReleasePointer();
    StepFrames(1);
  }
  // Canvas units from the centre to screen pixels at the default scale factor of 0.5.
  static Vec2 Screen(Vec2 canvasUnits) { return Vec2{270, 480} + canvasUnits * 0.5f; }

  GameObject* canvas = nullptr;
  Events events;
};

class NoInputSystemTest : public testing_support::UiFixture {};

TEST_F(EventSystemTest, DragFromOneElementEndsOverAnotherWithoutAClick) {
  MakeTarget("A", {-200, 0});
  MakeTarget("B", {200, 0});
  MoveTo(Screen({-200, 0}));
  Press();
  MoveTo(Screen({-200, 0}) + Vec2{4, 0});  // under the threshold: still a press
  MoveTo(Screen({0, 0}));
  MoveTo(Screen({200, 0}));
  Release();
  // At the canvas centre the pointer has left A, so the exit comes before the drag begins, and the
  // first drag follows in the same frame. B is entered while A keeps receiving the drags. On
  // release, up comes before end-drag, and no click follows.
  EXPECT_EQ(events, (Events{"A:enter", "A:down", "A:exit", "A:begin-drag", "A:drag", "B:enter", "A:drag",
                            "A:up", "A:end-drag over B"}));
  // The drag must be forgotten on release, or later moves would go on dragging A.
  EXPECT_FALSE(scene().GetSystem<engine::EventSystem>().pointer().pointerDrag);
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOverTheSameHandler) {
  MakeTarget("A", {-200, 0});
  MakeTarget("B", {200, 0});
  MoveTo(Screen({-200, 0}));
  Press();
  // About 8.5 pixels away from the press and still inside A, so a click is still due.
  MoveTo(Screen({-200, 0}) + Vec2{6, 6});  // a wobble below the drag threshold
  Release();
  EXPECT_EQ(events, (Events{"A:enter", "A:down", "A:up", "A:click"}));

  // Moved onto B and released in the same frame: the press travelled, so it is a drag and no click.
  events.clear();
  // The pointer is already over A, so this press brings no new enter event.
  Press();
  // Both inputs belong to one frame, yet the move must count before the release; otherwise this
  // would end as a click on A.
  InputFeed::MovePointer(Screen({200, 0}));
  InputFeed::ReleasePointer();
  StepFrames(1);
  EXPECT_EQ(events,
            (Events{"A:down", "A:exit", "B:enter", "A:begin-drag", "A:drag", "A:up", "A:end-drag over B"}));
}

TEST_F(EventSystemTest, PressOnOneButtonReleasedOverAnotherClicksNeither) {
  int leftClicks = 0, rightClicks = 0;
  MakeImage("Left", canvas, {-200, 0}, {100, 100})->AddComponent<engine::Button>()->onClick.AddListener([&] {
    ++leftClicks;
  });
  MakeImage("Right", canvas, {200, 0}, {100, 100})->AddComponent<engine::Button>()->onClick.AddListener([&] {
    ++rightClicks;
  });
  MoveTo(Screen({-200, 0}));
  Press();
  MoveTo(Screen({200, 0}));
  Release();
  EXPECT_EQ(leftClicks + rightClicks, 0);
  // The pointer is still over the right button. A full click here shows that the failed one left
  // nothing behind, and that the button does work.
  Press();
  Release();
  EXPECT_EQ(rightClicks, 1);
}

TEST_F(EventSystemTest, EventsBubbleToTheFirstHandlerUpTheHierarchy) {
  GameObject* parent = MakeTarget("Parent", {0, 0});
  // 40 units wide and centred 30 to the right, so it covers x from 10 to 50. The point at -30 is
  // therefore on the parent only.
  GameObject* child = MakeImage("Child", parent, {30, 0}, {40, 40});  // no handler of its own
  MoveTo(Screen({30, 0}));
  MoveTo(Screen({-30, 0}));  // from the child onto the parent itself: the same handler, no exit or enter
  MoveTo(Screen({30, 0}));
  Press();
  Release();
  EXPECT_EQ(events, (Events{"Parent:enter", "Parent:down", "Parent:up", "Parent:click"}));

  // A disabled handler is passed over.
  events.clear();
  // The child is still what the pointer hits, but its disabled recorder hears nothing and the
  // parent handles the events.
  child->AddComponent<Recorder>(events)->SetEnabled(false);
  Press();
  Release();
  EXPECT_EQ(events, (Events{"Parent:down", "Parent:up", "Parent:click"}));
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameStillClick) {
  MakeTarget("A", {0, 0});
  // All three inputs wait for the single step below, which must play them in order and not just
  // see a pointer that ends up released.
  InputFeed::MovePointer(Screen({0, 0}));
  InputFeed::PressPointer();
  InputFeed::ReleasePointer();
  StepFrames(1);
  EXPECT_EQ(events, (Events{"A:enter", "A:down", "A:up", "A:click"}));
}

TEST_F(EventSystemTest, DraggedObjectDestroyedMidDragGetsNothingMore) {
  GameObject* a = MakeTarget("A", {0, 0});
  MoveTo(Screen({0, 0}));
  Press();
  // 20 pixels are enough to start a drag but stay within A's 25, so no exit is recorded.
  MoveTo(Screen({0, 0}) + Vec2{20, 0});
  // After this neither up, exit nor end-drag may arrive, although the pointer is still down and A
  // was being dragged.
  scene().DestroyImmediate(a);
  MoveTo(Screen({0, 0}) + Vec2{40, 0});
  Release();
  EXPECT_EQ(events, (Events{"A:enter", "A:down", "A:begin-drag", "A:drag"}));
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhenItAndItsGroupsAreInteractable) {
  struct Case {
    bool buttonInteractable, groupInteractable;
    int clicks;
  } cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.buttonInteractable << c.groupInteractable);
    GameObject* panel = MakeImage("Panel", canvas, {0, 0}, {300, 300});
    panel->AddComponent<engine::CanvasGroup>()->interactable = c.groupInteractable;
    GameObject* label = MakeImage("Label", MakeImage("Face", panel, {0, 0}, {200, 200}), {0, 0}, {50, 50});
    // The parent of the label is the face, so the button sits between the label that is hit and
    // the panel that carries the group.
    auto* button = label->transform()->parent()->gameObject()->AddComponent<engine::Button>();
    button->interactable = c.buttonInteractable;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    MoveTo(Screen({0, 0}));  // over the label, a child of the button's face
    Press();
    Release();
    EXPECT_EQ(clicks, c.clicks);
    // Otherwise the next case would stack its panel on this one at the same place.
    scene().DestroyImmediate(panel);
  }
}

// A counter whose operation a button calls by name, as a scene file wires it.
class Tally : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Tally";
  const char* TypeName() const override { return kTypeName; }
  // Ties the text "Add" to the member function. A wired call finds it by the object's path, then
  // the type name, then this text.
  void Methods(engine::MethodVisitor& visitor) override { visitor.Method("Add", &Tally::Add); }
  void Add() { ++count; }
  int count = 0;
};

TEST_F(EventSystemTest, ButtonRunsTheCallsWiredInDataAndWarnsOfThoseNothingAnswers) {
  auto* tally = Create("Counter")->AddComponent<Tally>();
  GameObject* face = MakeImage("Face", canvas, {0, 0}, {200, 200});
  auto* button = face->AddComponent<engine::Button>();
  // Only the first call can be resolved. The second names a method that is not published, the
  // third an object that does not exist, and the last is not in the form of a path and a method.
  // Each of these gives a warning instead of stopping the click.
  button->onClickCalls = {"/Counter Tally.Add", "/Counter Tally.Remove", "/Nobody Tally.Add", "garbled"};
  MoveTo(Screen({0, 0}));
  Press();
  Release();
  EXPECT_EQ(tally->count, 1);
  EXPECT_TRUE(log.Contains("nothing answers the call \"/Counter Tally.Remove\"", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("nothing answers the call \"/Nobody Tally.Add\"", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("the call \"garbled\" is not", engine::LogLevel::Warning));
}

// A component that data-wired calls can reach.
class CallTarget : public engine::Component {
 public:
  static constexpr const char* kTypeName = "CallTarget";
  const char* TypeName() const override { return kTypeName; }
  void Methods(engine::MethodVisitor& visitor) override { visitor.Method("Hit", &CallTarget::Hit); }
  void Hit() { ++hits; }
  int hits = 0;
};

TEST_F(EventSystemTest, WiredCallsReachTheirTargetsWhetherActiveOrNot) {
  GameObject* shown = Create("Shown", canvas);
  GameObject* closedParent = Create("Closed", canvas);
  GameObject* hidden = Create("Panel", closedParent);
  closedParent->SetActive(false);  // a panel below an inactive parent is found as well
  auto* shownTarget = shown->AddComponent<CallTarget>();
  auto* hiddenTarget = hidden->AddComponent<CallTarget>();
  auto* button = MakeImage("Button", canvas, {0, 0}, {100, 100})->AddComponent<engine::Button>();
  // One target is active, one sits below an inactive parent and one is missing. The warning for
  // the last shows that being inactive is not treated as being absent.
  button->onClickCalls = {"/Canvas/Shown CallTarget.Hit", "/Canvas/Closed/Panel CallTarget.Hit",
                          "/Canvas/Missing CallTarget.Hit"};
  MoveTo(Screen({0, 0}));
  Press();
  Release();
  EXPECT_EQ(shownTarget->hits, 1);
  EXPECT_EQ(hiddenTarget->hits, 1);
  EXPECT_TRUE(
      log.Contains("nothing answers the call \"/Canvas/Missing CallTarget.Hit\"", engine::LogLevel::Warning));
}

// A scene with an EventSystem and no InputSystem still sees this frame's input, exactly once.
TEST_F(NoInputSystemTest, EventSystemAppliesTheInputItselfWithoutAnInputSystem) {
  scene().GetSystem<engine::EventSystem>();
  int clicks = 0;
  MakeImage("Button", MakeCanvas(), {0, 0}, {100, 100})
      ->AddComponent<engine::Button>()
      ->onClick.AddListener([&] { ++clicks; });
  // This is the centre of the canvas in screen pixels, where the button lies.
  InputFeed::MovePointer({270, 480});
  InputFeed::PressPointer();
  StepFrames(1);
  // The press is visible in the frame that applied it, and the release likewise after the next
  // step, while the two together make just one click.
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  InputFeed::ReleasePointer();
  StepFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
}

TEST(ClickEventTest, ListenersRunInOrderAndCanBeCleared) {
  engine::ClickEvent onClick;
  std::string order;
  onClick.AddListener([&] { order += "a"; });
  onClick.AddListener([&] {
    order += "b";
    // This empties the list while Invoke is going through it. The third listener must not run, and
    // the second Invoke finds nothing, so the order stays "ab".
    onClick.RemoveAllListeners();  // clearing from inside a listener stops the rest safely
  });
  onClick.AddListener([&] { order += "c"; });
  onClick.Invoke();
  onClick.Invoke();
  EXPECT_EQ(order, "ab");
  EXPECT_EQ(onClick.listenerCount(), 0);
}

}  // namespace
