/*
 * Pins down which graphics the event system reports under a screen point, and in what order. The
 * tests lay out canvases and images with the fixture's helpers and ask HitNames for a pixel;
 * several then change the scene and ask again. Sizes are in canvas units but points are in pixels:
 * the default 540 x 960 screen gives a canvas scale of 0.5, so a 300-unit image reaches 75 pixels
 * either side of its centre.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "tests/ui/UiFixture.h"

namespace {
using engine::GameObject;
using engine::Vec2;

class RaycastTest : public testing_support::UiFixture {
 protected:
  // Keeps the order RaycastAll returns, so comparing with a vector checks front-to-back order and
  // also fails on an extra or missing hit.
  std::vector<std::string> HitNames(Vec2 screenPoint) {
    std::vector<std::string> names;
    for (const engine::RaycastResult& hit : scene().GetSystem<engine::EventSystem>().RaycastAll(screenPoint))
      names.push_back(hit.gameObject->name);
    return names;
  }
  static constexpr Vec2 kCentre{270, 480};  // the middle of the default screen
};

// Three overlapping images: a later sibling draws over an earlier one and a child over its parent.
TEST_F(RaycastTest, ListsOverlappingImagesFrontToBackAndSkipsNonTargets) {
  GameObject* canvas = MakeCanvas();
  MakeImage("Back", canvas, {0, 0}, {300, 300});
  GameObject* middle = MakeImage("Middle", canvas, {20, 0}, {300, 300});
  MakeImage("Front", middle, {0, 0}, {100, 100});
  // Glass is the last sibling and covers the centre, so it would head the list if raycastTarget
  // were ignored.
  GameObject* glass = MakeImage("Glass", canvas, {0, 0}, {400, 400});
  glass->GetComponent<engine::Image>()->raycastTarget = false;

  EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"Front", "Middle", "Back"}));
  // 140 canvas units left of centre (70 pixels) is inside Back only; Middle is shifted right by 20.
  EXPECT_EQ(HitNames(kCentre - Vec2{70, 0}), (std::vector<std::string>{"Back"}));
  EXPECT_TRUE(HitNames({5, 5}).empty());

  // Reordering siblings reorders the hits.
  canvas->transform()->GetChild(0)->SetAsLastSibling();
  EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"Back", "Front", "Middle"}));
}

TEST_F(RaycastTest, OnlyLiveTargetsUnderBlockingGroupsAreHit) {
  struct Case {
    const char* what;
    void (*change)(GameObject* panel, GameObject* image);
  } cases[] = {
      {"inactive object", [](GameObject*, GameObject* image) { image->SetActive(false); }},
      {"inactive parent", [](GameObject* panel, GameObject*) { panel->SetActive(false); }},
      {"disabled image",
       [](GameObject*, GameObject* image) { image->GetComponent<engine::Image>()->SetEnabled(false); }},
      {"group lets raycasts through",
       [](GameObject* panel, GameObject*) {
         panel->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
       }},
      {"canvas disabled",
       [](GameObject* panel, GameObject*) {
         panel->transform()->parent()->gameObject()->GetComponent<engine::Canvas>()->SetEnabled(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeImage("Panel", canvas, {0, 0}, {50, 50});
    // The panel fills the same rectangle as the image, so it must not be a target itself or it
    // would show up in the lists below.
    panel->GetComponent<engine::Image>()->raycastTarget = false;
    GameObject* image = MakeImage("Image", panel, {0, 0}, {50, 50});
    // Proves that the image can be hit before the change, so an empty list afterwards comes from
    // the change and not from the layout.
    ASSERT_EQ(HitNames(kCentre), (std::vector<std::string>{"Image"}));
    c.change(panel, image);
    EXPECT_TRUE(HitNames(kCentre).empty());
    scene().DestroyImmediate(canvas);
  }
}

// What an element carries is remembered between raycasts; adding or removing a graphic must still count.
TEST_F(RaycastTest, GraphicsAddedOrRemovedAfterARaycastCount) {
  GameObject* canvas = MakeCanvas();
  GameObject* bare = MakeRect("Bare", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50})->gameObject();
  // This raycast has to come before the image is added: it is the chance to remember that Bare
  // carries no graphic.
  EXPECT_TRUE(HitNames(kCentre).empty());
  auto* image = bare->AddComponent<engine::Image>();
  EXPECT_EQ(HitNames(kCentre), std::vector<std::string>{"Bare"});
  scene().DestroyImmediate(image);
  EXPECT_TRUE(HitNames(kCentre).empty());
  bare->AddComponent<engine::Text>();
  EXPECT_EQ(HitNames(kCentre), std::vector<std::string>{"Bare"});
}

TEST_F(RaycastTest, HitsFollowTurnedAndScaledRectangles) {
  GameObject* canvas = MakeCanvas();
  GameObject* bar = MakeImage("Bar", canvas, {0, 0}, {400, 40});  // 200 x 20 pixels at scale 0.5
  EXPECT_FALSE(HitNames(kCentre + Vec2{90, 0}).empty());
  EXPECT_TRUE(HitNames(kCentre + Vec2{0, 90}).empty());
  // A quarter turn swaps the bar's reach from 100 pixels sideways and 10 upwards to 10 and 100, so
  // the two probes 90 pixels out trade results.
  bar->transform()->SetLocalEulerAngles({0, 0, 90});
  EXPECT_TRUE(HitNames(kCentre + Vec2{90, 0}).empty());
  EXPECT_FALSE(HitNames(kCentre + Vec2{0, 90}).empty());
  bar->transform()->SetLocalScale({0, 1, 1});  // collapsed: nothing to hit
  EXPECT_TRUE(HitNames(kCentre).empty());
}

TEST_F(RaycastTest, ALaterCanvasLiesInFront) {
  GameObject* first = MakeCanvas("First");
  GameObject* second = MakeCanvas("Second");
  MakeImage("InFirst", first, {0, 0}, {100, 100});
  MakeImage("InSecond", second, {0, 0}, {100, 100});
  // Both images have the same place and size, so only the order of their canvases can decide.
  EXPECT_EQ(HitNames(kCentre), (std::vector<std::string>{"InSecond", "InFirst"}));
}

}  // namespace
