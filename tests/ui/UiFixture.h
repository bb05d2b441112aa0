#pragma once
// A headless scene with one canvas and the process-wide UI state (screen, input, view mapping, fonts) reset
// before and after each test.
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/Text.h"
#include "tests/support/SceneFixture.h"

namespace testing_support {

class UiFixture : public SceneFixture {
 protected:
  UiFixture() { ResetUiState(); }
  ~UiFixture() override { ResetUiState(); }

  static void ResetUiState() {
    engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    engine::Input::Reset();
    engine::ScreenSpace::SetMapping({}, {});
    engine::Text::SetFontResolver({});
  }

  engine::GameObject* MakeCanvas(const char* name = "Canvas") {
    engine::GameObject* object = Create(name);
    object->AddComponent<engine::Canvas>();
    return object;
  }

  // A rect under `parent` with the given anchors (min = max), pivot, anchored position and size.
  engine::RectTransform* MakeRect(const char* name, engine::GameObject* parent, engine::Vec2 anchor,
                                  engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject* object = Create(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
  }

  // A raycast-target image centred at `position` in the parent's centre.
  engine::GameObject* MakeImage(const char* name, engine::GameObject* parent, engine::Vec2 position,
                                engine::Vec2 size) {
    engine::RectTransform* rect = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    rect->gameObject()->AddComponent<engine::Image>();
    return rect->gameObject();
  }

  // The screen pixel of a point given in a rect's own space.
  static engine::Vec2 ScreenPointOf(const engine::RectTransform* rect, engine::Vec2 local) {
    return engine::ScreenSpace::WorldToScreen(rect->TransformPoint(local));
  }
};

}  // namespace testing_support
