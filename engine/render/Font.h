#pragma once
// A TrueType or OpenType font opened at one point size (pixels at the renderer's 72 dpi), together with
// the file's bytes, which SDL_ttf reads from for as long as the font is open.
#include <memory>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace engine {

class Font {
 public:
  // Opens `bytes` (a .ttf, .ttc or .otf file) at `pointSize`; null, with the reason logged, when SDL_ttf
  // cannot start or the bytes are not a font. `name` goes into the log line.
  static std::shared_ptr<Font> FromBytes(std::vector<unsigned char> bytes, int pointSize,
                                         std::string_view name);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  _TTF_Font* ttf() const { return _font; }
  int pointSize() const { return _pointSize; }
  int lineSkip() const;  // pixels from one baseline to the next

 private:
  Font(std::vector<unsigned char> bytes, _TTF_Font* font, int pointSize);

  std::vector<unsigned char> _bytes;
  _TTF_Font* _font;
  int _pointSize;
};

}  // namespace engine
