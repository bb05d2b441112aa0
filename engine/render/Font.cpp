#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// SDL_ttf is started once and never stopped: fonts held in static caches close after main returns, and
// closing a font after TTF_Quit would touch a freed library.
bool StartTtf() {
  static const bool started = [] {
    if (TTF_WasInit() != 0 || TTF_Init() == 0) return true;
    Log::Warning("Text: SDL_ttf could not start: {}", TTF_GetError());
    return false;
  }();
  return started;
}

}  // namespace

std::shared_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, int pointSize,
                                      std::string_view name) {
  if (!StartTtf() || bytes.empty() || pointSize <= 0) return nullptr;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) return nullptr;
  TTF_Font* font = TTF_OpenFontRW(stream, /*freesrc=*/1, pointSize);
  if (font == nullptr) {
    Log::Warning("Font \"{}\" could not be opened: {}", name, TTF_GetError());
    return nullptr;
  }
  // The vector's buffer does not move when the vector itself is moved, so the stream stays valid.
  return std::shared_ptr<Font>(new Font(std::move(bytes), font, pointSize));
}

Font::Font(std::vector<unsigned char> bytes, _TTF_Font* font, int pointSize)
    : _bytes(std::move(bytes)), _font(font), _pointSize(pointSize) {}

Font::~Font() {
  TTF_CloseFont(_font);
}

int Font::lineSkip() const {
  return TTF_FontLineSkip(_font);
}

}  // namespace engine
