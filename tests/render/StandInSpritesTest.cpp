// On a machine without the icon set the sprite maker draws stand-ins. They must be shapes SDL_image renders:
// a glyph in the entry's colour on its tile, a different one per warrior type.
#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

constexpr SDL_Color kGlyph{0xF4, 0xF1, 0xE8, 0xFF};  // the common warriors' glyph colour in the sprite list
constexpr int kSize = 64;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Which pixels of the rendered sprite are in the glyph colour.
std::vector<bool> GlyphMask(const fs::path& svg) {
  SDL_RWops* stream = SDL_RWFromFile(svg.c_str(), "rb");
  SDL_Surface* decoded = stream ? IMG_LoadSizedSVG_RW(stream, kSize, kSize) : nullptr;
  if (stream) SDL_RWclose(stream);
  if (decoded == nullptr) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(decoded);
  std::vector<bool> mask;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const Uint8* p = row + x * 4;
      mask.push_back(std::abs(p[0] - kGlyph.r) < 24 && std::abs(p[1] - kGlyph.g) < 24 &&
                     std::abs(p[2] - kGlyph.b) < 24 && p[3] > 200);
    }
  }
  SDL_FreeSurface(rgba);
  return mask;
}

int Count(const std::vector<bool>& mask) {
  int n = 0;
  for (bool on : mask) n += on ? 1 : 0;
  return n;
}

TEST(StandInSpritesTest, WithoutTheIconSetEachWarriorTypeGetsItsOwnVisibleGlyphAndNoText) {
  testing_support::TempDirectory out;
  const std::string command =
      fmt::format("node {0}/tools/icons/make-sprites.mjs {0}/assets/Sprites/icons.json {1} {2} 2>&1",
                  SATCHEL_SOURCE_DIR, (out / "no-icon-set.json").string(), out.Path().string());
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  for (const auto& entry : fs::recursive_directory_iterator(out.Path())) {
    if (entry.path().extension() == ".svg") {
      EXPECT_EQ(ReadText(entry.path()).find("<text"), std::string::npos) << entry.path();
    }
  }

  const std::array<const char*, 5> types{"bow", "catapult", "potion", "shield", "sword"};
  std::vector<std::vector<bool>> masks;
  for (const char* type : types) {
    const fs::path svg = out / (std::string("Sprites/WarriorSprites/warrior_") + type + "_common.svg");
    masks.push_back(GlyphMask(svg));
    ASSERT_EQ(masks.back().size(), static_cast<size_t>(kSize * kSize)) << svg << " did not render";
    // A glyph covers a fair part of its tile; an empty tile (text the loader cannot draw) has none.
    EXPECT_GT(Count(masks.back()), kSize * kSize / 50) << type;
  }
  for (size_t a = 0; a < masks.size(); ++a) {
    for (size_t b = a + 1; b < masks.size(); ++b) {
      int differing = 0;
      for (size_t i = 0; i < masks[a].size(); ++i) differing += masks[a][i] != masks[b][i] ? 1 : 0;
      EXPECT_GT(differing, kSize * kSize / 40) << types[a] << " and " << types[b] << " look alike";
    }
  }
}

}  // namespace
