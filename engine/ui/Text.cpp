#include "engine/ui/Text.h"

#include <limits>
#include <utility>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {
namespace {
constexpr float kUnbounded = std::numeric_limits<float>::infinity();
}  // namespace

void Text::SetFontResolver(FontResolver resolver) {
  _fontResolver = std::move(resolver);
}

std::string Text::ResolveFontFile(const std::string& fontPath) {
  return _fontResolver ? _fontResolver(fontPath) : std::string(kDefaultFontFile);
}

void Text::Fields(FieldVisitor& visitor) {
  Graphic::Fields(visitor);
  visitor.Field("text", text);
  visitor.Field("font", font);
  visitor.Field("fontSize", fontSize);
  visitor.Field("alignment", alignment);
  visitor.Field("horizontalOverflow", horizontalOverflow);
}

float Text::preferredWidth() const {
  return TextMeasurer::Measure(ResolveFontFile(font), fontSize, text, kUnbounded).x;
}

float Text::preferredHeight() const {
  const RectTransform* rect = rectTransform();
  return GetPreferredValues(rect != nullptr ? rect->rect().width : kUnbounded).y;
}

Vec2 Text::GetPreferredValues(float width) const {
  const bool wraps = horizontalOverflow == HorizontalWrapMode::Wrap;
  return TextMeasurer::Measure(ResolveFontFile(font), fontSize, text, wraps ? width : kUnbounded);
}

}  // namespace engine
