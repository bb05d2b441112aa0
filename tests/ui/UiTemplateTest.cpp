/*
 * Loads a small canvas, grid and square from a JSON template and checks that layout, image and
 * button fields arrive in the live components. The same checks then run on a second instance,
 * built from a capture of the first, so a field that loads but is not written back by the capture
 * fails in the second pass.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/EngineComponents.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "tests/ui/UiFixture.h"

namespace {
using engine::RectTransform;
using engine::Vec2;

class UiTemplateTest : public testing_support::UiFixture {
 protected:
  // Component types have to be registered before a template that names them, such as Image or
  // Button, is parsed and instantiated.
  UiTemplateTest() { engine::RegisterEngineComponents(); }
  static std::shared_ptr<const engine::Template> Parse(const char* text) {
    // The lookup answers nullopt for whatever it is asked, so the text has to stand on its own.
    return engine::Template::Parse(
        text, "Prefabs/Test", [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
  }
};

// UI objects come from templates like any other; their declared fields read back after a capture.
TEST_F(UiTemplateTest, LayoutAndWidgetFieldsLoadAndSurviveACapture) {
  auto original = Parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Grid",
      "transform": {"type": "RectTransform", "sizeDelta": [115, 90]},
      "children": [{"name": "square_1x_2y",
        "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                      "anchoredPosition": [32.5, -57.5], "sizeDelta": [25, 25]},
        "components": [{"type": "Image", "sprite": "Sprites/UI/square", "imageType": 1, "fillAmount": 0.25,
                        "raycastTarget": false},
                       {"type": "Button", "interactable": false}]}]}]})");
  ASSERT_NE(original, nullptr);
  for (int copy = 0; copy < 2; ++copy) {
    SCOPED_TRACE(copy == 0 ? "from the document" : "from a capture");
    engine::GameObject* canvas =
        copy == 0 ? engine::Instantiate(*original)
                  : engine::Instantiate(*engine::Template::Capture(*scene().Find("Canvas")));
    ASSERT_NE(canvas, nullptr);
    engine::GameObject* square = canvas->transform()->Find("Grid/square_1x_2y")->gameObject();
    // The cast gives null if the object kept a plain transform instead of the RectTransform the
    // document asks for.
    auto* rect = dynamic_cast<RectTransform*>(square->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchoredPosition(), Vec2(32.5f, -57.5f));
    EXPECT_EQ(rect->pivot(), Vec2(0, 1));
    auto* grid = dynamic_cast<RectTransform*>(rect->parent());
    ASSERT_NE(grid, nullptr);
    // The 115 x 90 grid has its pivot at its centre, so its top-left corner is at (-57.5, 45) in
    // its own space. The square's pivot is its own top-left corner, and adding the anchored
    // position (32.5, -57.5) puts it at (-25, -12.5).
    EXPECT_EQ(grid->InverseTransformPoint(rect->position()).xy(), Vec2(-57.5f + 32.5f, 45 - 57.5f));

    auto* image = square->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite(), "Sprites/UI/square");
    EXPECT_EQ(image->type, engine::Image::Type::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
    // A newly added Image is a raycast target, so false here can only come from the loaded field.
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_FALSE(square->GetComponent<engine::Button>()->interactable);
    // The second pass finds the object to capture by this exact name.
    if (copy == 0) canvas->name = "Canvas";
  }
}

}  // namespace
