#include "engine/ui/TextMeasurer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

class FontCache {
 public:
  ~FontCache() {
    for (auto& [key, font] : _fonts)
      if (font != nullptr) TTF_CloseFont(font);
    if (_initialised) TTF_Quit();
  }

  TTF_Font* Get(const std::string& file, int size) {
    const auto key = std::make_pair(file, size);
    if (auto found = _fonts.find(key); found != _fonts.end()) return found->second;
    TTF_Font* font = Open(file, size);
    _fonts.emplace(key, font);  // a failure is remembered too, so it is not retried every frame
    return font;
  }

 private:
  TTF_Font* Open(const std::string& file, int size) {
    if (!_initialised) {
      if (TTF_Init() != 0) {
        Log::Warning("Text: SDL_ttf could not start: {}", TTF_GetError());
        return nullptr;
      }
      _initialised = true;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (font == nullptr && _reported.insert(file).second)
      Log::Warning("Text: cannot open the font '{}': {}", file, TTF_GetError());
    return font;
  }

  bool _initialised = false;
  std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
  std::set<std::string> _reported;
};

FontCache& Fonts() {
  static FontCache cache;
  return cache;
}

int LineWidth(TTF_Font* font, const std::string& line) {
  if (line.empty()) return 0;
  int width = 0, height = 0;
  if (TTF_SizeUTF8(font, line.c_str(), &width, &height) != 0) return 0;
  return width;
}

// Lays one paragraph (no line breaks) out greedily, word by word; returns its lines and widest line.
void LayOutParagraph(TTF_Font* font, std::string_view paragraph, float maxWidth, int& lines, int& widest) {
  std::string line, candidate;
  size_t start = 0;
  bool first = true;
  while (start <= paragraph.size()) {
    const size_t space = std::min(paragraph.find(' ', start), paragraph.size());
    const std::string_view word = paragraph.substr(start, space - start);
    candidate = line;
    if (!first) candidate += ' ';
    candidate += word;
    if (!first && static_cast<float>(LineWidth(font, candidate)) > maxWidth) {
      widest = std::max(widest, LineWidth(font, line));
      ++lines;
      line.assign(word);
    } else {
      line.swap(candidate);
    }
    first = false;
    start = space + 1;
  }
  widest = std::max(widest, LineWidth(font, line));
  ++lines;
}

}  // namespace

Vec2 TextMeasurer::Measure(const std::string& fontFile, int fontSize, std::string_view text, float maxWidth) {
  if (text.empty() || fontSize <= 0) return {};
  TTF_Font* font = Fonts().Get(fontFile, fontSize);
  if (font == nullptr) return {};
  int lines = 0, widest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t lineBreak = std::min(text.find('\n', start), text.size());
    LayOutParagraph(font, text.substr(start, lineBreak - start), maxWidth, lines, widest);
    start = lineBreak + 1;
  }
  return {static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(font))};
}

}  // namespace engine
