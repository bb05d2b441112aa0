#include "game/presentation/TextSizer.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// The minimum first, then the maximum: a minimum above the maximum yields the maximum instead of
// the undefined result of a clamp with crossed bounds.
float ClampMinThenMax(float value, float min, float max) {
  return std::min(std::max(value, min), max);
}

}  // namespace

void TextSizer::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("Text", Text);
  visitor.Field("ResizeTextObject", ResizeTextObject);
  visitor.Field("Padding", Padding);
  visitor.Field("MaxSize", MaxSize);
  visitor.Field("MinSize", MinSize);
  visitor.Field("ControlAxes", ControlAxes);
}

void TextSizer::Start() {
  Refresh();
}

bool TextSizer::Controls(Mode axis) const {
  return (static_cast<int>(ControlAxes) & static_cast<int>(axis)) != 0;
}

engine::Vec2 TextSizer::OwnSize() const {
  if (!_selfRectTransform) return {0, 0};
  const engine::Rect rect = _selfRectTransform->rect();
  return {rect.width, rect.height};
}

float TextSizer::MinX() const {
  return Controls(Mode::Horizontal) ? MinSize.x : OwnSize().x - Padding.x;
}

float TextSizer::MaxX() const {
  return Controls(Mode::Horizontal) ? MaxSize.x : OwnSize().x - Padding.x;
}

float TextSizer::MinY() const {
  return Controls(Mode::Vertical) ? MinSize.y : OwnSize().y - Padding.y;
}

float TextSizer::MaxY() const {
  return Controls(Mode::Vertical) ? MaxSize.y : OwnSize().y - Padding.y;
}

void TextSizer::Refresh() {
  _forceRefresh = true;
  _isTextNull = !Text;
  if (Text) _textRectTransform = Text->rectTransform();
  _selfRectTransform = gameObject()->GetComponent<engine::RectTransform>();
}

void TextSizer::Update() {
  if (_isTextNull || !Text || !_selfRectTransform) return;
  const engine::Vec2 size = OwnSize();
  const engine::Vec2 sizeChange = size - _lastSize;
  const bool sameSize = sizeChange.x * sizeChange.x + sizeChange.y * sizeChange.y < 1e-10f;
  // A change of the player's text size changes what the text needs without changing the text.
  const bool sameScale = engine::Text::sizeScale() == _lastSizeScale;
  if (Text->text == _lastText && sameSize && sameScale && !_forceRefresh && ControlAxes == _lastControlAxes)
    return;
  Fit();
}

void TextSizer::Fit() {
  const float minX = MinX();
  const float maxX = MaxX();
  const float minY = MinY();
  const float maxY = MaxY();
  // The width the text wants on one line, and the height it takes wrapped within the largest width; a
  // text wider than that is clamped to it below, where it wraps.
  const engine::Vec2 preferred{Text->preferredWidth(), Text->GetPreferredValues(maxX).y};
  using Axis = engine::RectTransform::Axis;
  if (Controls(Mode::Horizontal)) {
    const float w = ClampMinThenMax(preferred.x, minX, maxX) + Padding.x;
    _selfRectTransform->SetSizeWithCurrentAnchors(Axis::Horizontal, w);
    if (ResizeTextObject && _textRectTransform)
      _textRectTransform->SetSizeWithCurrentAnchors(Axis::Horizontal, w);
  }
  if (Controls(Mode::Vertical)) {
    const float h = ClampMinThenMax(preferred.y, minY, maxY) + Padding.y;
    _selfRectTransform->SetSizeWithCurrentAnchors(Axis::Vertical, h);
    if (ResizeTextObject && _textRectTransform)
      _textRectTransform->SetSizeWithCurrentAnchors(Axis::Vertical, h);
  }
  _lastText = Text->text;
  _lastSize = OwnSize();
  _forceRefresh = false;
  _lastControlAxes = ControlAxes;
  _lastSizeScale = engine::Text::sizeScale();
}
