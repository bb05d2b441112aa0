// Draws an SVG at a square size and writes it as PNG: the desktop wants its 256 px icon as a bitmap.
//   satchel-svg-to-png IN.svg SIZE OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

bool ParseSize(std::string_view text, int& size) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  return error == std::errc{} && end == text.data() + text.size() && size > 0 && size <= 4096;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  if (argc != 4 || !ParseSize(argv[2], size)) {
    std::fprintf(stderr, "usage: satchel-svg-to-png IN.svg SIZE OUT.png\n");
    return 2;
  }
  SDL_RWops* input = SDL_RWFromFile(argv[1], "rb");
  if (input == nullptr) {
    std::fprintf(stderr, "satchel-svg-to-png: cannot read %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  SDL_Surface* image = IMG_LoadSizedSVG_RW(input, size, size);
  SDL_RWclose(input);
  if (image == nullptr) {
    std::fprintf(stderr, "satchel-svg-to-png: %s is no SVG image: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  const int saved = IMG_SavePNG(image, argv[3]);
  SDL_FreeSurface(image);
  if (saved != 0) {
    std::fprintf(stderr, "satchel-svg-to-png: cannot write %s: %s\n", argv[3], IMG_GetError());
    return 1;
  }
  return 0;
}
