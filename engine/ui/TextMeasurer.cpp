#include "engine/ui/TextMeasurer.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/render/Font.h"

namespace engine {
namespace {

// Lays one paragraph (no line breaks) out greedily, word by word.
void LayOutParagraph(const Font& font, std::string_view paragraph, float maxWidth,
                     std::vector<std::string>& lines) {
  std::string line, candidate;
  size_t start = 0;
  bool first = true;
  while (start <= paragraph.size()) {
    const size_t space = std::min(paragraph.find(' ', start), paragraph.size());
    const std::string_view word = paragraph.substr(start, space - start);
    candidate = line;
    if (!first) candidate += ' ';
    candidate += word;
    if (!first && static_cast<float>(TextMeasurer::LineWidth(font, candidate)) > maxWidth) {
      lines.push_back(std::move(line));
      line.assign(word);
    } else {
      line.swap(candidate);
    }
    first = false;
    start = space + 1;
  }
  lines.push_back(std::move(line));
}

}  // namespace

int TextMeasurer::LineWidth(const Font& font, const std::string& line) {
  if (line.empty()) return 0;
  int width = 0, height = 0;
  if (TTF_SizeUTF8(font.ttf(), line.c_str(), &width, &height) != 0) return 0;
  return width;
}

void TextMeasurer::LayOut(const Font& font, std::string_view text, float maxWidth,
                          std::vector<std::string>& lines) {
  lines.clear();
  if (text.empty()) return;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t lineBreak = std::min(text.find('\n', start), text.size());
    LayOutParagraph(font, text.substr(start, lineBreak - start), maxWidth, lines);
    start = lineBreak + 1;
  }
}

Vec2 TextMeasurer::Measure(const Font* font, std::string_view text, float maxWidth) {
  if (font == nullptr || text.empty()) return {};
  std::vector<std::string> lines;
  LayOut(*font, text, maxWidth, lines);
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, LineWidth(*font, line));
  return {static_cast<float>(widest), static_cast<float>(static_cast<int>(lines.size()) * font->lineSkip())};
}

}  // namespace engine
