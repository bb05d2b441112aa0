#pragma once
// A text label in a user-interface rectangle. Sizes are in canvas units; a font size of n is n units.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

enum class HorizontalWrapMode { Wrap, Overflow };  // Wrap breaks lines to fit the rect's width

class Text : public Graphic {
 public:
  static constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Turns a font resource path ("Fonts/SlavicFont") into a font file to open. The resource loader installs
  // its own; the default opens kDefaultFontFile whatever the path. An empty function restores the default.
  using FontResolver = std::function<std::string(const std::string& fontPath)>;
  static void SetFontResolver(FontResolver resolver);
  static std::string ResolveFontFile(const std::string& fontPath);

  const char* TypeName() const override { return "Text"; }
  void Fields(FieldVisitor& visitor) override;

  std::string text;
  std::string font;  // resource path
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

  // The width the text needs on one line per line break (no wrapping).
  float preferredWidth() const;
  // The height the text needs when wrapped within the rect's current width (unwrapped when overflowing).
  float preferredHeight() const;
  // Width and height when laid out within `width` (wrapping only when horizontalOverflow is Wrap).
  Vec2 GetPreferredValues(float width) const;

 private:
  static inline FontResolver _fontResolver;
};

}  // namespace engine
