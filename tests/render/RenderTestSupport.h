#pragma once
// Small images made in memory for the render tests.
#include <SDL.h>

#include <memory>

#include "engine/render/Texture.h"

namespace render_test {

// A width × height image; the left half `left`, the right half `right` (both RGBA bytes).
inline std::shared_ptr<engine::Texture> TwoToneTexture(int width, int height, SDL_Color left,
                                                       SDL_Color right) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, left.r, left.g, left.b, left.a));
  SDL_Rect rightHalf{width / 2, 0, width - width / 2, height};
  SDL_FillRect(surface, &rightHalf, SDL_MapRGBA(surface->format, right.r, right.g, right.b, right.a));
  return engine::Texture::FromSurface(surface);
}

inline std::shared_ptr<engine::Texture> SolidTexture(int width, int height,
                                                     SDL_Color color = {255, 255, 255, 255}) {
  return TwoToneTexture(width, height, color, color);
}

}  // namespace render_test
