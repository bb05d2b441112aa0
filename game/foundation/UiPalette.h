#pragma once
// The one place the UI's palette colours come from: the tiers' colours (the backgrounds of the item and
// unit pictures, the footprint tiles under items, the upgrade cells' tier panels) and the grid's highlight
// colours, and the colours of a previewed gain and loss. Both palettes live in the document "UI/Palettes",
// which the sprite step reads too: a sprite whose background names a palette colour is drawn once per
// palette, the Standard one at its own path and each other under "Palettes/<name>/". Use switches the sprites
// the engine loads to the palette's own (engine::Resources::SetSpriteVariant), so every picture follows at
// once. Tier pips stay on every picture whatever the palette: the shape tells the tier apart where colour
// cannot.
#include <array>
#include <string_view>

#include "engine/core/Math.h"
#include "game/Types.h"
#include "game/foundation/SettingsEnums.h"

namespace BrindlewoodGames {

class UiPalette {
 public:
  UiPalette() = delete;

  enum class Role {
    ItemCommon,
    ItemRare,
    ItemEpic,
    TileCommon,
    TileRare,
    TileEpic,
    PanelCommon,
    PanelRare,
    PanelEpic,
    GridDefault,
    GridHovered,
    GridHighlight,
    GridCollision,
    GridMerge,
    Refused,
    Gain,  // a total that a move would raise
    Loss   // and one it would lower
  };
  // The document's key of each role, in the order of Role.
  static constexpr std::array<std::string_view, 17> kRoleKeys{
      "itemCommon",    "itemRare",  "itemEpic",  "tileCommon",  "tileRare",    "tileEpic",
      "panelCommon",   "panelRare", "panelEpic", "gridDefault", "gridHovered", "gridHighlight",
      "gridCollision", "gridMerge", "refused",   "gain",        "loss"};
  static constexpr const char* kDocument = "UI/Palettes";

  // Makes `palette` the current one; switching bumps Revision.
  static void Use(ColorPalette palette);
  static ColorPalette Current();
  // Changes with every switch of palette; what copies colours out keeps the revision it copied at.
  static int Revision();

  // A colour of the current palette, or of the one named. A role the document lacks (or a document that
  // does not load) reads as magenta, with one warning, so that the gap shows on screen.
  static engine::Color ColorOf(Role role);
  static engine::Color ColorOf(ColorPalette palette, Role role);
  // The footprint tile's colour of a tier in the current palette.
  static engine::Color TileColor(WarriorTier tier);
};

}  // namespace BrindlewoodGames
