#pragma once
// The backing of an item: one tile in the tier's colour under every cell of its footprint, drawn below the
// picture, so that a placed 1 x 3 or L-shaped item shows exactly which cells it fills. The tiles follow
// turns (a turned footprint is built from the swapped size, and the L is not turned with the picture). While
// the item is held over a spot where it would not land as it is (over items it would push out, or across the
// grid's edge) the tiles take the refused colour. The colours are the current palette's (UiPalette).
//
// Put it on the item template beside InventoryItem. The tiles live under a holder object that becomes the
// item's first child; the holder carries no image, so the item's picture stays its first child with one.
// An L's picture moves onto the corner cell, so that it does not cover the L's empty cells.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/Types.h"
#include "game/inventory/Cell.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class InventoryItem;

class FootprintTiles : public engine::Component {
 public:
  static constexpr const char* kTypeName = "FootprintTiles";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  // After the item's own step, so that a turn or a move made this frame shows at once.
  void LateUpdate() override;

  std::string tileSprite;  // empty: plain colour
  float tileInset = 4;     // canvas units between a tile and its cell's edge

  // The tiles on show, in footprint order; their cells are FootprintCells.
  int TileCount() const { return static_cast<int>(_cells.size()); }
  const std::vector<Cell>& FootprintCells() const { return _cells; }
  engine::Image* Tile(int index) const;
  bool ShowsRefused() const { return _refused; }

  // True while a held item stands where a release would not land it as it is.
  static bool DropRefused(const InventoryItem& item);

 private:
  struct Layout {
    InventoryShapes shape = InventoryShapes::Rectangle;
    int width = 0;
    int height = 0;
    bool onSide = false;
    float cell = 0;
    bool operator==(const Layout&) const = default;
  };

  void EnsureHolder();
  void LayOut(const InventoryItem& item, const Layout& layout);
  void FitPictureIntoCorner(const InventoryItem& item, const Layout& layout);
  engine::Image* TileAt(size_t index);
  // The footprint tile colour of the item's tier in the current palette.
  static engine::Color TierColor(const InventoryItem& item);

  engine::Ref<engine::RectTransform> _holder;
  std::vector<engine::Ref<engine::Image>> _tiles;  // grown as needed, never shrunk: extra ones are hidden
  std::vector<Cell> _cells;
  Layout _laidOut;
  bool _refused = false;
};
