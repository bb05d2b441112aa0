// The backpack scene drawn offscreen and read back pixel by pixel: what lies on top of what, and the grid's
// lines at small scales.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/Random.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneFile.h"
#include "engine/input/InputFeed.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRenderer.h"
#include "game/Components.h"
#include "game/foundation/UiPalette.h"
#include "game/inventory/FootprintTiles.h"
#include "game/inventory/ItemList.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

Rgba8 Bytes(Color color) {
  auto byte = [](float channel) { return static_cast<unsigned char>(Mathf::RoundToInt(channel * 255)); };
  return {byte(color.r), byte(color.g), byte(color.b), 255};
}

class InventorySceneDraw : public testing_support::UiFixture {
 protected:
  void Open(int width, int height) {
    backend = OffscreenBackend::Create(width, height);
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    Random::InitState(5);  // the first roll puts two common bows into the first two side slots
    scene().GetSystem<RenderSystem>().SetBackend(backend.get());
    UiRenderer::Install(scene());
    ASSERT_TRUE(SceneFile::Load(scene(), "Scenes/InventorySandbox"));
    StepFrames(3);
  }
  ~InventorySceneDraw() override {
    scene().GetSystem<RenderSystem>().SetBackend(nullptr);
    ItemList::Clear();
  }

  RectTransform* Rect(const std::string& path) {
    GameObject* object = scene().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? dynamic_cast<RectTransform*>(object->transform()) : nullptr;
  }
  Vec2 Centre(const std::string& path) { return ScreenPointOf(Rect(path), Rect(path)->rect().center()); }
  Rgba8 PixelAt(Vec2 screen) const {
    return backend->ReadPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  Color ImageColor(const std::string& path) { return scene().Find(path)->GetComponent<Image>()->color; }

  void MoveAndStep(Vec2 at, int frames = 1) {
    InputFeed::MovePointer(at);
    StepFrames(frames);
  }
  void Click(const std::string& path) {
    MoveAndStep(Centre(path));
    InputFeed::PressPointer();
    StepFrames(1);
    InputFeed::ReleasePointer();
    StepFrames(1);
  }
  // Presses on `from` and carries what is there to `to` over a few frames, still pressed.
  void Carry(Vec2 from, Vec2 to) {
    MoveAndStep(from);
    InputFeed::PressPointer();
    StepFrames(1);
    for (int i = 1; i <= 6; ++i) MoveAndStep(Vec2::Lerp(from, to, static_cast<float>(i) / 6));
    StepFrames(2);
  }

  std::unique_ptr<OffscreenBackend> backend;
};

class InventorySceneDrawTest : public InventorySceneDraw {
 protected:
  InventorySceneDrawTest() { Open(540, 960); }
};

TEST_F(InventorySceneDrawTest, TheHeldItemDrawsOverTheTopBarsControlAndTheSideArea) {
  Click("/Canvas/RollButton");
  StepFrames(20);
  const std::string bow = "/Canvas/Side/Slot0/Common Bow";  // 1 x 2: tiles above and below its picture
  ASSERT_NE(scene().Find(bow), nullptr);
  const Rgba8 tile = Bytes(BrindlewoodGames::UiPalette::TileColor(WarriorTier::Common));
  const float cellPixels = 100 * 0.5f;  // a cell of 100 canvas units at half scale

  // Its tiles lie from a quarter to a whole cell above and below its centre, clear of the picture.
  const Vec2 tileOffset{0, cellPixels * 0.75f};

  // Over the character-screen control: its lower tile covers the control's purple.
  const Vec2 control = Centre("/Canvas/CharacterButton");
  Carry(Centre(bow), control);
  EXPECT_EQ(PixelAt(control - tileOffset), tile);
  // Over the other bow in the second side slot: the held item's upper tile hides that bow's picture.
  const Vec2 slotBow = Centre("/Canvas/Side/Slot1/Common Bow");
  MoveAndStep(slotBow - tileOffset, 3);
  EXPECT_EQ(PixelAt(slotBow), tile);
  InputFeed::ReleasePointer();
  StepFrames(2);
}

TEST_F(InventorySceneDrawTest, AfterADragTheCharacterScreenIsOpaqueAboveTheGridAndTheSideSlots) {
  Click("/Canvas/RollButton");
  StepFrames(20);
  // A drag into the grid (which once moved the side area to the end of the canvas, over every panel).
  Carry(Centre("/Canvas/Side/Slot0/Common Bow"), Centre("/Canvas/Grid"));
  InputFeed::ReleasePointer();
  StepFrames(10);
  InputFeed::TapKey(KeyCode::E);
  StepFrames(30);  // the background's fade is over
  ASSERT_TRUE(scene().Find("/Canvas/CharacterScreen/Panel")->activeSelf());

  const Rgba8 panel = Bytes(ImageColor("/Canvas/CharacterScreen/Panel"));
  // The first row of side slots, its second slot holding the other bow, and a grid cell: all under it.
  for (const char* path : {"/Canvas/Side/Slot0", "/Canvas/Side/Slot1/Common Bow", "/Canvas/Side/Slot2"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(PixelAt(Centre(path) + Vec2{0, 20}), panel);
  }
  const Vec2 gridCell = Centre("/Canvas/Grid") + Vec2{0, 100};
  EXPECT_EQ(PixelAt(gridCell), panel);
}

TEST_F(InventorySceneDrawTest, WithoutFoodTheRollControlShowsItsDisabledLook) {
  const Vec2 roll = Centre("/Canvas/RollButton") + Vec2{-60, 25};  // clear of the icon and the label
  const Rgba8 enabled = PixelAt(roll);
  for (int paid = 0; paid < 4; ++paid) {  // 40 food at 10 a roll
    Click("/Canvas/RollButton");
    StepFrames(5);
  }
  const Rgba8 disabled = PixelAt(roll);
  EXPECT_NE(disabled, enabled);
  // Grey: the channels close together, where the enabled look is green.
  EXPECT_GT(enabled.g, enabled.r + 40);
  EXPECT_LT(std::abs(disabled.g - disabled.r), 20);
}

// The grid's 6 x 5 cells at a scale: along a row through the middle of the grid, six runs of the cell colour
// of one width, a pitch of exactly a cell apart, separated by lines of the grid's own colour at least one
// pixel wide; down a column, five.
class GridLinesTest : public InventorySceneDraw, public testing::WithParamInterface<float> {
 protected:
  GridLinesTest() {
    const float scale = GetParam();
    Open(Mathf::RoundToInt(1080 * scale), Mathf::RoundToInt(1920 * scale));
  }

  struct Run {
    int start;
    int length;
  };
  // Runs of `cell` along a line of pixels; any pixel that is neither `cell` nor `line` is reported.
  std::vector<Run> CellRuns(Vec2 from, Vec2 step, int count, Rgba8 cell, Rgba8 line) {
    std::vector<Run> runs;
    bool inside = false;
    for (int i = 0; i < count; ++i) {
      const Rgba8 pixel = PixelAt(from + step * static_cast<float>(i));
      const bool isCell = pixel == cell;
      EXPECT_TRUE(isCell || pixel == line)
          << "pixel " << i << ": " << int(pixel.r) << " " << int(pixel.g) << " " << int(pixel.b);
      if (isCell && !inside) runs.push_back({i, 0});
      if (isCell) ++runs.back().length;
      inside = isCell;
    }
    return runs;
  }
  void ExpectEvenCells(const std::vector<Run>& runs, size_t expected, float pitch) {
    ASSERT_EQ(runs.size(), expected);
    for (size_t i = 1; i < runs.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(runs[i].start - runs[i - 1].start, pitch, 1.0f);
      EXPECT_LE(std::abs(runs[i].length - runs[0].length), 1);
      EXPECT_GE(runs[i].start - (runs[i - 1].start + runs[i - 1].length), 1);  // a line of a pixel or more
    }
  }
};

TEST_P(GridLinesTest, EveryLineShowsAndEveryCellIsWholePixels) {
  const float scale = GetParam();
  const float pitch = 100 * scale;  // squareSize 100
  const Rgba8 cell = Bytes(ImageColor("/Canvas/Grid/square_0x_0y/Highlight"));
  const Rgba8 line = Bytes(ImageColor("/Canvas/Grid"));
  // The grid's top-left corner and the cells' start, half the padding of 100 inside it.
  Vec3 corners[4];
  Rect("/Canvas/Grid")->GetWorldCorners(corners);
  const Vec2 topLeft = ScreenSpace::WorldToScreen(corners[1]);
  const Vec2 cells = topLeft + Vec2{50 * scale, -50 * scale};
  const float margin = 10 * scale;  // start and end on the grid's padding

  // The gap the cells leave, before any rounding, is a pixel or more. (The offscreen renderer itself puts
  // vertices on whole pixels, which a window's renderer does not; so the gap is checked here as well.)
  const Vec2 inset = Rect("/Canvas/Grid/square_0x_0y/Highlight")->sizeDelta();
  EXPECT_GE(-inset.x * scale, 1.0f);
  EXPECT_GE(-inset.y * scale, 1.0f);

  const Vec2 acrossRow = cells + Vec2{-margin, -2.5f * pitch};
  ExpectEvenCells(CellRuns(acrossRow, {1, 0}, static_cast<int>(6 * pitch + 2 * margin), cell, line), 6,
                  pitch);
  const Vec2 downColumn = cells + Vec2{2.5f * pitch, margin};
  ExpectEvenCells(CellRuns(downColumn, {0, -1}, static_cast<int>(5 * pitch + 2 * margin), cell, line), 5,
                  pitch);
}

INSTANTIATE_TEST_SUITE_P(Scales, GridLinesTest, testing::Values(0.7f, 0.5f, 0.3f),
                         [](const testing::TestParamInfo<float>& info) {
                           return "Scale" + std::to_string(Mathf::RoundToInt(info.param * 100));
                         });

}  // namespace
