#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/presentation/RollingBackground.h"
#include "tests/support/SceneFixture.h"

namespace {

// Three tiles 2 world units wide (a unit sprite scaled by 2), laid side by side from x = 0.
class RollingBackgroundTest : public testing_support::SceneFixture {
 protected:
  Gameplay::RollingBackground* MakeRow(float speed) {
    engine::GameObject* row = Create("Background");
    row->SetActive(false);
    auto* rolling = row->AddComponent<Gameplay::RollingBackground>();
    rolling->speed = speed;
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* tile = Create("Tile", row);
      tile->AddComponent<engine::SpriteRenderer>();
      tile->transform()->SetLocalScale({2, 2, 1});
      tile->transform()->SetPosition({2.0f * static_cast<float>(i), 1.5f, 0.25f});
      rolling->tiles.emplace_back(tile);
    }
    row->SetActive(true);
    return rolling;
  }
  static float X(const engine::Ref<engine::GameObject>& tile) { return tile->transform()->position().x; }
};

TEST_F(RollingBackgroundTest, TilesMoveLeftAtTheirSpeedOnlyWhileEnabled) {
  Gameplay::RollingBackground* rolling = MakeRow(3);
  StepFrames(1, 0.5f);
  EXPECT_FLOAT_EQ(X(rolling->tiles[0]), -1.5f);
  EXPECT_FLOAT_EQ(X(rolling->tiles[2]), 2.5f);
  rolling->SetEnabled(false);
  StepFrames(2, 0.5f);
  EXPECT_FLOAT_EQ(X(rolling->tiles[0]), -1.5f);
}

// The first tile passes x = -2 and comes back 0.99 tile widths right of the rightmost tile, overlapping it
// by 1% so that no seam shows; y and z stay. Tiles move in array order, so the rightmost one had not yet
// made this frame's step when the first one wrapped.
TEST_F(RollingBackgroundTest, ATilePastMinusOneTileWidthWrapsRightOfTheRightmost) {
  Gameplay::RollingBackground* rolling = MakeRow(1);
  StepFrames(1, 2.0f);  // exactly -2: not yet past it
  EXPECT_FLOAT_EQ(X(rolling->tiles[0]), -2);
  StepFrames(1, 0.5f);
  const float rightmostWhenWrapped = X(rolling->tiles[2]) + 0.5f;
  EXPECT_FLOAT_EQ(rightmostWhenWrapped, 2);
  EXPECT_NEAR(X(rolling->tiles[0]), rightmostWhenWrapped + 0.99f * 2, 1e-5f);
  EXPECT_FLOAT_EQ(rolling->tiles[0]->transform()->position().y, 1.5f);
  EXPECT_FLOAT_EQ(rolling->tiles[0]->transform()->position().z, 0.25f);
  EXPECT_NEAR(rolling->GetRightmostTileX(), X(rolling->tiles[0]) - 0.02f, 1e-5f);
}

// A long run never opens a gap: the row keeps its spacing less the 1% overlaps.
TEST_F(RollingBackgroundTest, TheRowStaysClosedOverManyWraps) {
  Gameplay::RollingBackground* rolling = MakeRow(2);
  StepFrames(600);
  float lowest = X(rolling->tiles[0]), highest = lowest;
  for (const auto& tile : rolling->tiles) {
    lowest = std::min(lowest, X(tile));
    highest = std::max(highest, X(tile));
  }
  EXPECT_GE(lowest, -2.0f);
  EXPECT_LE(highest - lowest, 4.0f + 1e-3f);
  EXPECT_GE(highest - lowest, 2 * 1.98f - 2 * 2 / 60.0f);
}

TEST_F(RollingBackgroundTest, WithoutTilesItLogsTheErrorOnceAndMovesNothing) {
  engine::GameObject* row = Create("Background");
  engine::GameObject* other = Create("Other", row);
  row->AddComponent<Gameplay::RollingBackground>();
  StepFrames(5);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("No tiles assigned to the RollingBackground script.", engine::LogLevel::Error));
  EXPECT_EQ(other->transform()->position(), engine::Vec3{});
}

}  // namespace
