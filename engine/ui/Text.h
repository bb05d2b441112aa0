#pragma once
// A text label in a user-interface rectangle. Sizes are in canvas units; a font size of n is n units.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;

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
  static constexpr const char* kDefaultFont = "Fonts/DefaultFont";
  // Turns a font resource path ("Fonts/SlavicFont") and a pixel size into an open font. The default loads
  // it through Resources::LoadFont, and kDefaultFont when the path is empty or does not load. An empty
  // function restores the default.
  using FontResolver = std::function<std::shared_ptr<Font>(const std::string& fontPath, int pixelSize)>;
  static void SetFontResolver(FontResolver resolver);
  // The font of a label drawn at `pixelSize`: the override font when one is set and loads, else the label's
  // own (`fontPath`), else kDefaultFont.
  static std::shared_ptr<Font> ResolveFont(const std::string& fontPath, int pixelSize);
  // One font for every label, drawn and measured (the player's language); empty gives each label its own
  // font again. A path that does not load leaves the labels on their own fonts.
  static void SetFontOverride(std::string fontPath);
  static const std::string& fontOverride() { return _fontOverride; }
  // One factor on every label's font size, drawn and measured (the player's text size); 1 is each label as
  // laid out. Glyphs are rasterised at the scaled size, so larger text stays sharp. Not finite or not
  // positive restores 1.
  static void SetSizeScale(float scale);
  static float sizeScale() { return _sizeScale; }

  static constexpr const char* kTypeName = "Text";

  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  std::string text;
  std::string font;  // resource path
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  // A rim of `outlineColor` around the glyphs, `outlineWidth` canvas units wide (0: none), so the label
  // reads over any background. It fades with the label.
  Color outlineColor = Color(0, 0, 0, 0);
  float outlineWidth = 0;

  // The font size the label is drawn and measured at, in canvas units: fontSize times sizeScale().
  float DrawnFontSize() const { return static_cast<float>(fontSize) * _sizeScale; }

  // The width the text needs on one line per line break (no wrapping).
  float preferredWidth() const;
  // The height the text needs when wrapped within the rect's current width (unwrapped when overflowing).
  float preferredHeight() const;
  // Width and height when laid out within `width` (wrapping only when horizontalOverflow is Wrap).
  Vec2 GetPreferredValues(float width) const;

 private:
  static std::shared_ptr<Font> LoadFont(const std::string& fontPath, int pixelSize);

  static inline FontResolver _fontResolver;
  static inline std::string _fontOverride;
  static inline float _sizeScale = 1;
};

}  // namespace engine
