#pragma once
// Covers the screen outside the portrait canvas on its object with a plain colour, over the world and its
// effects and under the UI. In a window of another shape (a landscape desktop window) the world then shows
// only behind the canvas, as it was laid out: the battlefield's ends, the enemies' entry points off its right
// side and the open sky never show beside the game.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RenderBackend;
}

class CanvasLetterbox : public engine::Component {
 public:
  static constexpr const char* kTypeName = "CanvasLetterbox";
  // Between the world's effects (FxRenderer, 50) and the UI (UiRenderer, 100).
  static constexpr int kOverlayOrder = 75;
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void OnEnable() override;
  void OnDisable() override;

  engine::Color color = engine::Color::Black();

  // The two bands (left and right, or below and above) outside a canvas of `reference` units fitted and
  // centred on a screen of `screen` pixels, in screen pixels; empty rectangles when the shapes match.
  static std::array<engine::Rect, 2> Bands(engine::Vec2 screen, engine::Vec2 reference);

 private:
  void Draw(engine::RenderBackend& backend) const;

  int _overlay = 0;  // the render overlay's id; 0 while disabled
};
