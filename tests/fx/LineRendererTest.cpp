/*
 * Checks how a line keeps its points, first on a component added directly to an object, then on
 * one that comes from template JSON. Both tests write through SetPosition and read back through
 * GetPosition, so the two are tested against each other. The second test registers the engine's
 * components before it parses the template.
 */
#include "engine/EngineComponents.h"
#include "engine/fx/LineRenderer.h"

#include <gtest/gtest.h>

#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::GameObject;
using engine::LineRenderer;
using engine::Vec3;

class LineRendererTest : public testing_support::SceneFixture {};

TEST_F(LineRendererTest, PointsAreSetByIndexWithinTheCount) {
  auto* line = Create("Line")->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(0, {1, 2, 0});
  line->SetPosition(2, {5, 6, 1});
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(0), (Vec3{1, 2, 0}));
  // Nobody set point 1, so points gained by raising the count read as zero.
  EXPECT_EQ(line->GetPosition(1), (Vec3{}));
  EXPECT_EQ(line->positions()[2], (Vec3{5, 6, 1}));

  for (int bad : {-1, 3}) {
    // Without the clear, the error logged for -1 would also satisfy the check for 3.
    log.Clear();
    line->SetPosition(bad, {9, 9, 9});
    EXPECT_TRUE(log.Contains("outside its 3 points", engine::LogLevel::Error)) << bad;
    EXPECT_EQ(line->GetPosition(bad), (Vec3{}));
  }

  line->SetPositionCount(1);
  EXPECT_EQ(line->positionCount(), 1);
  EXPECT_EQ(line->GetPosition(0), (Vec3{1, 2, 0}));
  line->SetPositionCount(-4);
  EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(LineRendererTest, TemplatesWritePointsAsFlatNumbersAndCopiesKeepThem) {
  engine::RegisterEngineComponents();
  auto lineTemplate = engine::Template::Parse(
      R"({"name": "Aim", "components": [{"type": "LineRenderer", "positions": [0, 0, 0, 1, 2, 3, 7],
            "startWidth": 0.5, "endWidth": 0.25}]})",
      "Prefabs/Aim", [](std::string_view) { return std::optional<std::string>(); });
  GameObject* aim = engine::Instantiate(*lineTemplate);
  ASSERT_NE(aim, nullptr);
  auto* line = aim->GetComponent<LineRenderer>();
  ASSERT_EQ(line->positionCount(), 2);  // the trailing number is not a whole point
  EXPECT_EQ(line->GetPosition(1), (Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(line->startWidth, 0.5f);

  // This differs from the template's {0, 0, 0}, so the copy must take its points from the live
  // component.
  line->SetPosition(0, {4, 5, 6});
  auto* copy = engine::Instantiate(*aim)->GetComponent<LineRenderer>();
  EXPECT_EQ(copy->GetPosition(0), (Vec3{4, 5, 6}));
  EXPECT_FLOAT_EQ(copy->endWidth, 0.25f);
}

}  // namespace
