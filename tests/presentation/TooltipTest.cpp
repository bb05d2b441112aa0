/*
 * Checks the hover tooltip in two halves that meet in one shared record,
 * InventoryCommon::highlitedItem. The first fixture places items on a grid, moves the pointer and
 * reads which record TooltipRaycaster publishes. The second leaves the raycast out: it sets the
 * record through SetHighlitedItem and reads the text, colours and position that Tooltip derives
 * from it. Both components react during a frame, so a test changes its input, steps frames and
 * only then checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenSpace.h"
#include "game/inventory/InventoryCommon.h"
#include "game/presentation/Tooltip.h"
#include "game/presentation/TooltipRaycaster.h"
#include "tests/support/InventoryFixture.h"

using engine::Color;
using testing_support::InventoryFixture;
using testing_support::kStep;

namespace {

class TooltipRaycasterTest : public InventoryFixture {
 protected:
  // The returned system is not used; the call is there so that the scene has its input system
  // before a test moves the pointer.
  TooltipRaycasterTest() { scene().GetSystem<engine::InputSystem>(); }

  // Corners 0 and 2 are diagonally opposite, so their mean is the item's centre. The feed takes
  // screen coordinates, hence the conversion from world space.
  void PointAt(InventoryItem& item) {
    engine::Vec3 corners[4];
    item.gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    engine::InputFeed::MovePointer(engine::ScreenSpace::WorldToScreen((corners[0] + corners[2]) * 0.5f));
  }
};

TEST_F(TooltipRaycasterTest, PublishesTheRearmostItemUnderThePointerAndNoneOffItems) {
  Inventory* grid = MakeGrid(3, 3);
  Create("Raycaster")->AddComponent<TooltipRaycaster>();
  // Two items on one cell: the later one draws in front, so the raycast meets it first and the earlier,
  // rearmost one is the last item hit.
  InventoryItem* back = Place(*grid, "warrior_bow_rare", {1, 1});
  InventoryItem* front = Place(*grid, "warrior_sword_common", {1, 1});
  Place(*grid, "warrior_potion_epic", {0, 0});
  // Guards the premise: the sword must be the very next sibling after the bow, or the expectation
  // below would not tell front from rear.
  ASSERT_EQ(front->gameObject()->transform()->GetSiblingIndex(),
            back->gameObject()->transform()->GetSiblingIndex() + 1);
  PointAt(*front);
  StepFrames(1);
  ASSERT_TRUE(InventoryCommon::highlitedItem.has_value());
  EXPECT_EQ(InventoryCommon::highlitedItem->id_s, "warrior_bow_rare");

  // Far outside the grid, so the raycast meets no item and the record of the previous frame has to
  // be cleared.
  engine::InputFeed::MovePointer({-500, -500});
  StepFrames(1);
  EXPECT_FALSE(InventoryCommon::highlitedItem.has_value());
}

TEST_F(TooltipRaycasterTest, NoRecordOutlivesTheRaycaster) {
  Inventory* grid = MakeGrid(3, 3);
  engine::GameObject* raycaster = Create("Raycaster");
  raycaster->AddComponent<TooltipRaycaster>();
  PointAt(*Place(*grid, "warrior_catapult_rare", {1, 1}));  // a square: its centre is on the item
  StepFrames(1);
  ASSERT_TRUE(InventoryCommon::highlitedItem.has_value());
  // The pointer stays on the item, so only the raycaster's own removal can empty the record. The
  // frame after Destroy lets that removal take place.
  scene().Destroy(raycaster);
  StepFrames(1);
  EXPECT_FALSE(InventoryCommon::highlitedItem.has_value());
}

// Builds a tooltip by hand, with an image on its own object and the label on a child, and sets its
// fields before any frame runs.
class TooltipTest : public testing_support::SceneFixture {
 protected:
  static constexpr Color kOff{0, 0, 0, 0};
  static constexpr Color kOn{0.2f, 0.1f, 0.05f, 0.9f};
  // Both text colours are white and differ in alpha alone, while the background changes in all
  // four channels.
  static constexpr Color kOffText{1, 1, 1, 0};
  static constexpr Color kOnText{1, 1, 1, 1};

  TooltipTest() {
    engine::GameObject* object = Create("Tooltip");
    object->AddComponent<engine::RectTransform>();
    image = object->AddComponent<engine::Image>();
    engine::GameObject* labelObject = Create("Label", object);
    labelObject->AddComponent<engine::RectTransform>();
    label = labelObject->AddComponent<engine::Text>();
    tooltip = object->AddComponent<Tooltip>();
    tooltip->text = label;
    // With a duration of one second, n frames bring the background n * kStep of the way, which
    // keeps the expected colours easy to compute.
    tooltip->animationDuration = 1;
    tooltip->offColor = kOff;
    tooltip->onColor = kOn;
    tooltip->offColorText = kOffText;
    tooltip->onColorText = kOnText;
    tooltip->SetImage(image);
    sword.id_i = 1;
    sword.id_s = "warrior_sword_common";
    sword.name = "Common Sword";
    bow.id_i = 4;
    bow.id_s = "warrior_bow_common";
    bow.name = "Common Bow";
  }

  // The tip opens with the warrior's name; the lines below it are ItemStats' (tested there).
  static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

  // Compares with a tolerance, since a fade stepped frame by frame gathers rounding that one Lerp
  // does not.
  static void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
  }

  Tooltip* tooltip = nullptr;
  engine::Image* image = nullptr;
  engine::Text* label = nullptr;
  Item sword;
  Item bow;
};

TEST_F(TooltipTest, ShowsTheNameAndFadesInThenKeepsTheNameWhileFadingOut) {
  StepFrames(1);
  // The fixture leaves the image's colour alone, so this checks that the tooltip applies its off
  // colour with no item highlighted.
  ExpectColor(image->color, kOff);
  InventoryCommon::SetHighlitedItem(&sword);
  StepFrames(30);  // half the background fade, three times the text fade
  EXPECT_EQ(FirstLine(label->text), "Common Sword");
  ExpectColor(image->color, Color::Lerp(kOff, kOn, 30 * kStep));
  ExpectColor(label->color, kOnText);

  InventoryCommon::SetHighlitedItem(nullptr);
  // Taken before the next frame, because the fade out starts from this colour and not from kOn.
  // Its alpha is 0.45, and one frame later 0.45 * 59/60 = 0.4425.
  const Color reached = image->color;
  StepFrames(1);
  EXPECT_EQ(FirstLine(label->text), "Common Sword");
  ExpectColor(image->color, Color::Lerp(reached, kOff, kStep));
  // With the frame above this makes 61, one more than the 60 of a full fade, so rounding cannot
  // leave it just short of the end.
  StepFrames(60);
  ExpectColor(image->color, kOff);
  ExpectColor(label->color, kOffText);
}

TEST_F(TooltipTest, MovingStraightToAnotherItemRestartsTheFadeFromThePresentColours) {
  StepFrames(1);
  InventoryCommon::SetHighlitedItem(&sword);
  StepFrames(20);
  // Alpha is 0.9 * 20/60 = 0.3 here. A restarted fade gives 0.3 + 0.6/60 = 0.31 a frame later, a
  // continued one 0.9 * 21/60 = 0.315; the gap is well above the tolerance of ExpectColor.
  const Color reached = image->color;
  InventoryCommon::SetHighlitedItem(&bow);
  StepFrames(1);
  EXPECT_EQ(FirstLine(label->text), "Common Bow");
  // Carried on, the fade would be at 21 frames; restarted, it is one frame on from where it was.
  ExpectColor(image->color, Color::Lerp(reached, kOn, kStep));
}

TEST_F(TooltipTest, ANewCopyOfTheSameRecordDoesNotRestartTheFade) {
  StepFrames(1);
  InventoryCommon::SetHighlitedItem(&sword);
  StepFrames(20);
  // Equal contents at another address: telling items apart by pointer would restart the fade and
  // give alpha 0.31 instead of 0.315.
  Item sameRecord = sword;
  InventoryCommon::SetHighlitedItem(&sameRecord);
  StepFrames(1);
  ExpectColor(image->color, Color::Lerp(kOff, kOn, 21 * kStep));
}

TEST_F(TooltipTest, AFadeOfZeroDurationArrivesInOneFrameEvenOnAFrameOfZeroLength) {
  // Elapsed time over duration would divide by zero in both passes, and in the second it would be
  // 0/0, a NaN that spreads into the colours.
  for (const float deltaTime : {kStep, 0.0f}) {
    SCOPED_TRACE(deltaTime);
    tooltip->animationDuration = 0;
    InventoryCommon::SetHighlitedItem(&sword);
    StepFrames(1, deltaTime);
    ExpectColor(image->color, kOn);
    ExpectColor(label->color, kOnText);
    // Fading back out also returns the tip to its off colour, so the second pass starts from the
    // same state as the first.
    InventoryCommon::SetHighlitedItem(nullptr);
    StepFrames(1, deltaTime);
    ExpectColor(image->color, kOff);
  }
}

TEST_F(TooltipTest, AtTheScreensEdgesTheTipStaysInsideTheScreen) {
  scene().GetSystem<engine::InputSystem>();
  engine::GameObject* canvas = Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  tooltip->transform()->SetParent(canvas->transform(), false);
  auto* rect = tooltip->gameObject()->GetComponent<engine::RectTransform>();
  rect->SetPivot({0, 0});  // up and to the right of the pointer, as in the scene
  rect->SetSizeDelta({300, 120});
  InventoryCommon::SetHighlitedItem(&sword);
  const engine::Vec2 screen = engine::ScreenSpace::screenSize();
  // The first three pointers leave too little room on the right, on both sides and above: at y =
  // screen.y - 1 an unmoved tip of height 120 would end at screen.y + 119. The last has room if
  // the screen is at least 500 by 320.
  for (const engine::Vec2 pointer : {engine::Vec2{screen.x - 1, 10}, engine::Vec2{screen.x - 1, screen.y - 1},
                                     engine::Vec2{200, screen.y - 1}, engine::Vec2{200, 200}}) {
    SCOPED_TRACE(testing::Message() << pointer.x << ", " << pointer.y);
    engine::InputFeed::MovePointer(pointer);
    StepFrames(1);
    engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Corner 0 is the lower left and corner 2 the upper right, so these two bound the whole
    // rectangle.
    const engine::Vec2 low = engine::ScreenSpace::WorldToScreen(corners[0]);
    const engine::Vec2 high = engine::ScreenSpace::WorldToScreen(corners[2]);
    EXPECT_GE(low.x, -0.01f);
    EXPECT_GE(low.y, -0.01f);
    EXPECT_LE(high.x, screen.x + 0.01f);
    EXPECT_LE(high.y, screen.y + 0.01f);
    if (pointer.x == 200 && pointer.y == 200) {
      EXPECT_NEAR(low.x, 200, 0.01f);  // with room, the tip starts at the pointer
      EXPECT_NEAR(low.y, 200, 0.01f);
    }
  }
}

}  // namespace
