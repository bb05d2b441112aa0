#include "engine/ui/TextMeasurer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Font.h"

namespace engine {
namespace {

// A piece of a paragraph and what joins it to the piece before: a space between words, nothing inside a
// word that is cut after its slashes.
struct Piece {
  std::string_view text;
  bool afterSpace;
};

// The paragraph's words; a word wider than `maxWidth` that holds a slash (a folder's path) is cut after
// each slash, so it can wrap there instead of running past the edge.
void SplitIntoPieces(const Font& font, std::string_view paragraph, float maxWidth,
                     std::vector<Piece>& pieces) {
  size_t start = 0;
  while (start <= paragraph.size()) {
    const size_t space = std::min(paragraph.find(' ', start), paragraph.size());
    std::string_view word = paragraph.substr(start, space - start);
    bool afterSpace = start > 0;
    if (word.find('/') != std::string_view::npos &&
        static_cast<float>(TextMeasurer::LineWidth(font, std::string(word))) > maxWidth) {
      for (size_t slash = word.find('/'); slash != std::string_view::npos && slash + 1 < word.size();
           slash = word.find('/')) {
        pieces.push_back({word.substr(0, slash + 1), afterSpace});
        word.remove_prefix(slash + 1);
        afterSpace = false;
      }
    }
    pieces.push_back({word, afterSpace});
    start = space + 1;
  }
}

// Lays one paragraph (no line breaks) out greedily, piece by piece.
void LayOutParagraph(const Font& font, std::string_view paragraph, float maxWidth,
                     std::vector<std::string>& lines) {
  std::vector<Piece> pieces;
  SplitIntoPieces(font, paragraph, maxWidth, pieces);
  std::string line, candidate;
  bool first = true;
  for (const Piece& piece : pieces) {
    candidate = line;
    if (!first && piece.afterSpace) candidate += ' ';
    candidate += piece.text;
    if (!first && static_cast<float>(TextMeasurer::LineWidth(font, candidate)) > maxWidth) {
      lines.push_back(std::move(line));
      line.assign(piece.text);
    } else {
      line.swap(candidate);
    }
    first = false;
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
