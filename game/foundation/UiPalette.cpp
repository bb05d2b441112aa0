/*
 * Answers colour queries from one shared state that holds the current palette, a switch counter
 * and the colours of each palette read so far. A query by role goes through the current palette to
 * that palette's cached colours, which are loaded from the document on first use. Switching
 * palettes also redirects sprite loading, but colours already copied out stay as they were, so
 * their holders compare revisions.
 */
#include "game/foundation/UiPalette.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticResets.h"
#include "engine/data/HexColor.h"
#include "engine/data/JsonNode.h"
#include "engine/data/Resources.h"

namespace BrindlewoodGames {
namespace {

constexpr engine::Color kMissing{1, 0, 1, 1};  // loud on purpose: a gap in the document shows at once
constexpr size_t kPaletteCount = EnumNames<ColorPalette>::names.size();
constexpr size_t kRoleCount = UiPalette::kRoleKeys.size();

using Colors = std::array<engine::Color, kRoleCount>;

struct PaletteState {
  ColorPalette current = ColorPalette::Standard;
  int revision = 0;
  std::array<std::optional<Colors>, kPaletteCount> loaded;  // read once per palette
};

PaletteState& State() {
  static PaletteState state;
  return state;
}

// A static reset also drops the loaded colours, so the next query reads the document again.
const engine::StaticResets::Registrar kReset{[] { State() = {}; }};

std::string VariantFolder(ColorPalette palette) {
  if (palette == ColorPalette::Standard) return {};
  return "Palettes/" + std::string(ToString(palette));
}

Colors Load(ColorPalette palette) {
  Colors colors;
  colors.fill(kMissing);
  engine::JsonNode document;
  // Absent text or a parse error leaves the document empty, so every role keeps the magenta set
  // above and is named in the warning below.
  if (const auto text = engine::Resources::LoadTextFile(UiPalette::kDocument)) {
    try {
      document = engine::JsonNode::Parse(text->text, text->file.string());
    } catch (const std::exception& error) {
      engine::Log::Warning("{}", error.what());
    }
  }
  const engine::JsonNode entries = document[ToString(palette)];
  std::string missing;
  for (size_t i = 0; i < kRoleCount; ++i) {
    const std::optional<engine::Color> color =
        engine::ParseHexColor(entries[UiPalette::kRoleKeys[i]].AsString());
    if (color) {
      colors[i] = *color;
    } else {
      // Gaps are gathered into one list, such as "itemRare, gain", so a palette logs a single line
      // however many roles it lacks.
      missing += (missing.empty() ? "" : ", ") + std::string(UiPalette::kRoleKeys[i]);
    }
  }
  if (!missing.empty())
    engine::Log::Warning("{}: the palette {} has no colour \"#RRGGBB\" for {}", UiPalette::kDocument,
                         ToString(palette), missing);
  return colors;
}

const Colors& ColorsOf(ColorPalette palette) {
  // The optional tells "not read yet" from "read with gaps": a failed load is kept too, so later
  // queries neither read again nor repeat the warning.
  auto& slot = State().loaded[static_cast<size_t>(palette)];
  if (!slot) slot = Load(palette);
  return *slot;
}

}  // namespace

void UiPalette::Use(ColorPalette palette) {
  PaletteState& state = State();
  // Set before the early return because Standard is current from the start: a first Use(Standard)
  // changes no colour, yet must still tell the engine which folder applies.
  engine::Resources::SetSpriteVariant(VariantFolder(palette));
  if (state.current == palette) return;
  state.current = palette;
  ++state.revision;
}

ColorPalette UiPalette::Current() {
  return State().current;
}

int UiPalette::Revision() {
  return State().revision;
}

engine::Color UiPalette::ColorOf(Role role) {
  return ColorOf(Current(), role);
}

engine::Color UiPalette::ColorOf(ColorPalette palette, Role role) {
  return ColorsOf(palette)[static_cast<size_t>(role)];
}

engine::Color UiPalette::TileColor(WarriorTier tier) {
  switch (tier) {
    case WarriorTier::Rare:
      return ColorOf(Role::TileRare);
    case WarriorTier::Epic:
      return ColorOf(Role::TileEpic);
    case WarriorTier::Common:
      break;
  }
  return ColorOf(Role::TileCommon);
}

}  // namespace BrindlewoodGames
