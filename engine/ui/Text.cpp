/*
 * Chooses the font for a label and measures its text with it. The resolver, the font override and
 * the size scale are static and shared by all labels, and the registered reset puts the three back
 * to their defaults. A measurement rounds the scaled font size to whole pixels, resolves the font
 * at that size and leaves the layout to TextMeasurer, passing an infinite width where lines must
 * not wrap.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/FieldVisitor.h"
#include "engine/core/StaticResets.h"
#include "engine/data/Resources.h"
#include "engine/render/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {
namespace {
constexpr float kUnbounded = std::numeric_limits<float>::infinity();
const StaticResets::Registrar kReset{[] {
  Text::SetFontResolver({});
  Text::SetFontOverride({});
  Text::SetSizeScale(1);
}};

// The whole pixel size a measurement asks the font for; at least 1 for a positive size.
int MeasuredPixelSize(float drawnFontSize) {
  // A size of 13.6 asks for 14; 0.3 rounds to 0 and is raised to 1.
  return std::max(1, static_cast<int>(std::lround(drawnFontSize)));
}
}  // namespace

void Text::SetFontResolver(FontResolver resolver) {
  _fontResolver = std::move(resolver);
}

void Text::SetFontOverride(std::string fontPath) {
  _fontOverride = std::move(fontPath);
}

void Text::SetSizeScale(float scale) {
  _sizeScale = std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

std::shared_ptr<Font> Text::ResolveFont(const std::string& fontPath, int pixelSize) {
  if (!_fontOverride.empty()) {
    std::shared_ptr<Font> font = _fontResolver ? _fontResolver(_fontOverride, pixelSize)
                                               : Resources::LoadFont(_fontOverride, pixelSize);
    // An override that gives no font falls through to the label's own path, so the label still has
    // text to show.
    if (font) return font;
  }
  return LoadFont(fontPath, pixelSize);
}

std::shared_ptr<Font> Text::LoadFont(const std::string& fontPath, int pixelSize) {
  // An installed resolver has the last word: a null from it is returned without trying
  // kDefaultFont.
  if (_fontResolver) return _fontResolver(fontPath, pixelSize);
  std::shared_ptr<Font> font = fontPath.empty() ? nullptr : Resources::LoadFont(fontPath, pixelSize);
  return font ? font : Resources::LoadFont(kDefaultFont, pixelSize);
}

void Text::Fields(FieldVisitor& visitor) {
  Graphic::Fields(visitor);
  visitor.Field("text", text);
  visitor.Field("font", font);
  visitor.Field("fontSize", fontSize);
  visitor.Field("alignment", alignment);
  visitor.Field("horizontalOverflow", horizontalOverflow);
  visitor.Field("outlineColor", outlineColor);
  visitor.Field("outlineWidth", outlineWidth);
}

float Text::preferredWidth() const {
  if (text.empty() || fontSize <= 0) return 0;
  return TextMeasurer::Measure(ResolveFont(font, MeasuredPixelSize(DrawnFontSize())).get(), text, kUnbounded)
      .x;
}

float Text::preferredHeight() const {
  const RectTransform* rect = rectTransform();
  // Without a rectangle there is no width to wrap within, so the text is measured unwrapped.
  return GetPreferredValues(rect != nullptr ? rect->rect().width : kUnbounded).y;
}

Vec2 Text::GetPreferredValues(float width) const {
  const bool wraps = horizontalOverflow == HorizontalWrapMode::Wrap;
  if (text.empty() || fontSize <= 0) return {};
  return TextMeasurer::Measure(ResolveFont(font, MeasuredPixelSize(DrawnFontSize())).get(), text,
                               wraps ? width : kUnbounded);
}

}  // namespace engine
