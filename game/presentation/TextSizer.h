#pragma once
// Resizes its panel (and optionally the text's own rectangle) to fit the text it shows, within minimum and
// maximum sizes per axis. Fits only when the text, its own size, the axes or the player's text size
// (engine::Text::sizeScale) changed, or after Refresh.
// Open for extension: the bounds, the per-frame step and Refresh can be overridden.
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class TextSizer : public engine::Component {
 public:
  // Bit 1 selects the horizontal axis, bit 2 the vertical one.
  enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

  static constexpr const char* kTypeName = "TextSizer";

  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  engine::Ref<engine::Text> Text;
  bool ResizeTextObject = true;
  engine::Vec2 Padding{0, 0};
  engine::Vec2 MaxSize{1000, std::numeric_limits<float>::infinity()};
  engine::Vec2 MinSize{0, 0};
  Mode ControlAxes = Mode::Both;

  // Text area bounds per axis; an uncontrolled axis keeps its present size.
  virtual float MinX() const;
  virtual float MinY() const;
  virtual float MaxX() const;
  virtual float MaxY() const;
  void Update() override;
  // Re-reads the rectangles and fits on the next frame.
  virtual void Refresh();

 protected:
  bool Controls(Mode axis) const;
  engine::Vec2 OwnSize() const;

 private:
  void Fit();

  std::string _lastText;
  Mode _lastControlAxes = Mode::None;
  engine::Vec2 _lastSize{0, 0};
  float _lastSizeScale = 1;
  bool _forceRefresh = false;
  bool _isTextNull = true;
  engine::Ref<engine::RectTransform> _textRectTransform;
  engine::Ref<engine::RectTransform> _selfRectTransform;
};
