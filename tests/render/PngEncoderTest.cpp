#include "engine/render/PngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

using engine::EncodePng;

namespace {

Uint32 PixelAt(SDL_Surface* surface, int x, int y) {
  Uint32 value = 0;
  std::memcpy(&value, static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch + x * 4, 4);
  return value;
}

// Every pixel read back by SDL_image as it was written, for shapes whose rows need no padding and whose rows
// do (an odd width in a 24-bit source), with a colour that changes along each row (the left-neighbour
// filter's differences wrap around) and partial alpha.
TEST(PngEncoderTest, WhatItWritesDecodesToTheSamePixels) {
  for (const auto& [width, height, format] :
       {std::tuple{5, 3, SDL_PIXELFORMAT_ARGB8888}, std::tuple{1, 1, SDL_PIXELFORMAT_ARGB8888},
        std::tuple{7, 4, SDL_PIXELFORMAT_RGB24}}) {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    ASSERT_NE(source, nullptr);
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const auto channel = [&](int seed) { return static_cast<Uint8>((x * 97 + y * 31 + seed) * 53); };
        const Uint8 alpha = format == SDL_PIXELFORMAT_RGB24 ? 255 : channel(3);
        const SDL_Rect at{x, y, 1, 1};
        SDL_FillRect(source, &at, SDL_MapRGBA(source->format, channel(0), channel(1), channel(2), alpha));
        SDL_FillRect(expected, &at, SDL_MapRGBA(expected->format, channel(0), channel(1), channel(2), alpha));
      }
    std::string error;
    const std::string png = EncodePng(source, error);
    ASSERT_FALSE(png.empty()) << error;
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    ASSERT_NE(decoded, nullptr) << IMG_GetError();
    SDL_Surface* read = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_EQ(read->w, width);
    ASSERT_EQ(read->h, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        EXPECT_EQ(PixelAt(read, x, y), PixelAt(expected, x, y)) << x << "," << y;
    for (SDL_Surface* surface : {source, expected, decoded, read}) SDL_FreeSurface(surface);
  }
}

TEST(PngEncoderTest, NoSurfaceIsAnErrorNotAnEmptyFile) {
  std::string error;
  EXPECT_TRUE(EncodePng(nullptr, error).empty());
  EXPECT_FALSE(error.empty());
}

}  // namespace
