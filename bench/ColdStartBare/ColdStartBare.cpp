// The floor a cold start is measured against: the least a program on the same libraries does to show text.
// It starts SDL2, SDL2_image and SDL2_ttf, opens the fonts the game ships, draws one line of text in each
// onto a portrait frame and writes the frame as PNG. Usage: cold-start-bare FONT_DIR OUT.png
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr int kFrameWidth = 540;
constexpr int kFrameHeight = 960;
constexpr int kPointSize = 32;
// The font files the game's build stages (cmake/Art.cmake).
constexpr std::array kFontFiles = {"DefaultFont.ttf", "DefaultFontBold.ttf", "SlavicFont.ttf",
                                   "ChinaFont.ttc", "IranianSansRegular.ttf"};

bool DrawLine(SDL_Surface* frame, const std::string& fontPath, int y) {
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), kPointSize);
  if (font == nullptr) {
    std::fprintf(stderr, "cold-start-bare: %s: %s\n", fontPath.c_str(), TTF_GetError());
    return false;
  }
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Satchel Siege 1234", SDL_Color{255, 255, 255, 255});
  bool drawn = text != nullptr;
  if (drawn) {
    SDL_Rect at{20, y, text->w, text->h};
    drawn = SDL_BlitSurface(text, nullptr, frame, &at) == 0;
    SDL_FreeSurface(text);
  }
  TTF_CloseFont(font);
  return drawn;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cold-start-bare FONT_DIR OUT.png\n");
    return 2;
  }
  if (SDL_Init(0) != 0 || TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "cold-start-bare: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Surface* frame =
      SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok = frame != nullptr && SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 30, 40, 30)) == 0;
  int y = 40;
  for (const char* file : kFontFiles) {
    ok = ok && DrawLine(frame, std::string(argv[1]) + "/" + file, y);
    y += 2 * kPointSize;
  }
  ok = ok && IMG_SavePNG(frame, argv[2]) == 0;
  if (!ok) std::fprintf(stderr, "cold-start-bare: %s\n", SDL_GetError());
  SDL_FreeSurface(frame);
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  return ok ? 0 : 1;
}
