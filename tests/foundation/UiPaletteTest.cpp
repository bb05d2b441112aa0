// The colour-blind-safe palette keeps every colour that must read apart apart under the common colour-vision
// deficiencies, and the standard palette is shown to fail where it does.
//
// The measure: CIEDE2000 colour difference (Sharma, Wu and Dalal 2005) in CIELAB under D65, with sRGB
// decoded to linear light. The deficiencies: the Machado, Oliveira and Fernandes (2009) simulation matrices
// at severity 1.0 (protanopia, deuteranopia, tritanopia), applied to linear sRGB and clamped. The threshold:
// a difference of at least 10, about five times a just-noticeable difference, so the colours read apart at
// a glance and not only side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "game/foundation/UiPalette.h"

using BrindlewoodGames::ColorPalette;
using BrindlewoodGames::UiPalette;
using Role = UiPalette::Role;

namespace {

constexpr double kApart = 10;

struct Lab {
  double L, a, b;
};
using Matrix = std::array<std::array<double, 3>, 3>;

struct Vision {
  const char* name;
  Matrix matrix;
};

const Vision kVisions[] = {
    {"normal vision", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double Linear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab ToLab(const engine::Color& color, const Matrix& vision) {
  const double rgb[3] = {Linear(color.r), Linear(color.g), Linear(color.b)};
  double seen[3];
  for (int i = 0; i < 3; ++i)
    seen[i] = std::clamp(vision[i][0] * rgb[0] + vision[i][1] * rgb[1] + vision[i][2] * rgb[2], 0.0, 1.0);
  const double x = (0.4124564 * seen[0] + 0.3575761 * seen[1] + 0.1804375 * seen[2]) / 0.95047;
  const double y = 0.2126729 * seen[0] + 0.7151522 * seen[1] + 0.0721750 * seen[2];
  const double z = (0.0193339 * seen[0] + 0.1191920 * seen[1] + 0.9503041 * seen[2]) / 1.08883;
  const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Degrees(double radians) {
  return radians * 180 / std::numbers::pi;
}
double Radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

double Ciede2000(const Lab& one, const Lab& two) {
  const double c1 = std::hypot(one.a, one.b), c2 = std::hypot(two.a, two.b);
  const double cMean7 = std::pow((c1 + c2) / 2, 7);
  const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * one.a, a2 = (1 + g) * two.a;
  const double cp1 = std::hypot(a1, one.b), cp2 = std::hypot(a2, two.b);
  const auto hue = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    const double h = Degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(one.b, a1), h2 = hue(two.b, a2);
  const double dL = two.L - one.L, dC = cp2 - cp1;
  double dh = 0;
  if (cp1 * cp2 != 0) {
    dh = h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));
  const double lMean = (one.L + two.L) / 2, cpMean = (cp1 + cp2) / 2;
  double hMean = h1 + h2;
  if (cp1 * cp2 != 0) {
    if (std::abs(h1 - h2) <= 180)
      hMean = (h1 + h2) / 2;
    else
      hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                   0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
  const double cpMean7 = std::pow(cpMean, 7);
  const double rC = 2 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7)));
  const double sL = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
  const double sC = 1 + 0.045 * cpMean, sH = 1 + 0.015 * cpMean * t;
  const double rT = -std::sin(Radians(2 * dTheta)) * rC;
  return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) +
                   rT * (dC / sC) * (dH / sH));
}

// The colours that stand side by side on screen and must tell each other apart.
struct Group {
  const char* what;
  std::vector<Role> roles;
};
const Group kGroups[] = {
    {"item pictures' tiers", {Role::ItemCommon, Role::ItemRare, Role::ItemEpic}},
    {"footprint tiles' tiers and the refused tile",
     {Role::TileCommon, Role::TileRare, Role::TileEpic, Role::Refused}},
    {"upgrade cells' tiers", {Role::PanelCommon, Role::PanelRare, Role::PanelEpic}},
    {"grid cells while an item is held",
     {Role::GridDefault, Role::GridHighlight, Role::GridMerge, Role::Refused}},
};

// The smallest difference between two colours of the group under the vision.
double Closest(ColorPalette palette, const Group& group, const Vision& vision) {
  double closest = 1e9;
  for (size_t i = 0; i < group.roles.size(); ++i) {
    for (size_t j = i + 1; j < group.roles.size(); ++j) {
      closest =
          std::min(closest, Ciede2000(ToLab(UiPalette::ColorOf(palette, group.roles[i]), vision.matrix),
                                      ToLab(UiPalette::ColorOf(palette, group.roles[j]), vision.matrix)));
    }
  }
  return closest;
}

TEST(UiPaletteTest, TheColourDifferenceMatchesTheReferencePairs) {
  // Sharma, Wu and Dalal (2005), pairs 1, 7, 17 and 25 of their test data.
  const struct {
    Lab one, two;
    double difference;
  } pairs[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
  };
  for (const auto& pair : pairs) EXPECT_NEAR(Ciede2000(pair.one, pair.two), pair.difference, 1e-4);
}

TEST(UiPaletteTest, TheColourBlindSafePaletteKeepsEveryGroupApartUnderEachDeficiency) {
  for (const Group& group : kGroups) {
    for (const Vision& vision : kVisions) {
      SCOPED_TRACE(std::string(group.what) + " under " + vision.name);
      EXPECT_GE(Closest(ColorPalette::ColorBlindSafe, group, vision), kApart);
    }
  }
}

TEST(UiPaletteTest, TheStandardPalettesRareAndEpicRunTogetherUnderRedGreenDeficiencies) {
  // Blue beside purple: apart for normal vision, nearly one colour without the red cone or the green one.
  const Group rareAndEpic[] = {{"items", {Role::ItemRare, Role::ItemEpic}},
                               {"tiles", {Role::TileRare, Role::TileEpic}},
                               {"upgrade cells", {Role::PanelRare, Role::PanelEpic}}};
  for (const Group& group : rareAndEpic) {
    SCOPED_TRACE(group.what);
    EXPECT_GE(Closest(ColorPalette::Standard, group, kVisions[0]), kApart);
    EXPECT_LT(Closest(ColorPalette::Standard, group, kVisions[1]), kApart);  // protanopia
    EXPECT_LT(Closest(ColorPalette::Standard, group, kVisions[2]), kApart);  // deuteranopia
  }
}

TEST(UiPaletteTest, EverySpriteWithAPaletteBackgroundIsDrawnForEachPalette) {
  for (const char* tier : {"common", "rare", "epic"}) {
    for (const char* type : {"sword", "bow", "catapult", "potion", "shield"}) {
      const std::string sprite = std::string("Sprites/WarriorSprites/warrior_") + type + "_" + tier;
      SCOPED_TRACE(sprite);
      EXPECT_TRUE(engine::Resources::LoadBytes(sprite, {".svg"}));
      EXPECT_TRUE(engine::Resources::LoadBytes("Palettes/ColorBlindSafe/" + sprite, {".svg"}));
      EXPECT_TRUE(engine::Resources::LoadBytes(
          "Palettes/ColorBlindSafe/Sprites/Units/warrior_" + std::string(type) + "_" + tier, {".svg"}));
    }
  }
  for (const char* panel : {"Sprites/UI/TierCommon", "Sprites/UI/TierRare", "Sprites/UI/TierEpic"})
    EXPECT_TRUE(engine::Resources::LoadBytes(std::string("Palettes/ColorBlindSafe/") + panel, {".svg"}))
        << panel;
}

}  // namespace
