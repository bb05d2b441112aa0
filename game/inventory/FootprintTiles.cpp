#include "game/inventory/FootprintTiles.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/UiPalette.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryItem.h"

using BrindlewoodGames::UiPalette;

namespace {

constexpr const char* kHolderName = "Tiles";

// The size of one cell in the item's own units: its rectangle keeps the unturned proportions.
float CellSize(const InventoryItem& item) {
  if (!item.rect) return 0;
  const int across = item.OnSide() ? item.height : item.width;
  return across > 0 ? item.rect->sizeDelta().x / static_cast<float>(across) : 0;
}

}  // namespace

void FootprintTiles::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("tileSprite", tileSprite);
  visitor.Field("tileInset", tileInset);
}

void FootprintTiles::LateUpdate() {
  const InventoryItem* item = gameObject()->GetComponent<InventoryItem>();
  if (item == nullptr || !item->rect) return;
  EnsureHolder();
  const Layout layout{item->Shape, item->width, item->height, item->OnSide(), CellSize(*item)};
  if (layout != _laidOut) LayOut(*item, layout);
  _refused = DropRefused(*item);
  const engine::Color color = _refused ? UiPalette::ColorOf(UiPalette::Role::Refused) : TierColor(*item);
  for (size_t i = 0; i < _cells.size(); ++i) {
    if (engine::Image* tile = _tiles[i].Get()) tile->color = color;
  }
}

void FootprintTiles::EnsureHolder() {
  if (_holder) return;
  engine::GameObject* holder = scene().CreateGameObject(kHolderName, transform());
  _holder = holder->AddComponent<engine::RectTransform>();
  _holder->SetAnchorMin({0.5f, 0.5f});
  _holder->SetAnchorMax({0.5f, 0.5f});
  _holder->SetPivot({0.5f, 0.5f});
  _holder->SetAnchoredPosition({0, 0});
  // First, so the tiles draw below the picture.
  _holder->SetAsFirstSibling();
}

void FootprintTiles::LayOut(const InventoryItem& item, const Layout& layout) {
  _laidOut = layout;
  try {
    InventoryItem::FootprintCells(layout.shape, layout.width, layout.height, {0, 0}, _cells);
  } catch (const std::exception&) {
    // A shape without a footprint shows its bounding rectangle.
    InventoryItem::FootprintCells(InventoryShapes::Rectangle, layout.width, layout.height, {0, 0}, _cells);
  }
  const float cell = layout.cell;
  // The item is drawn turned by -90 degrees when on its side; the holder turns back, so the tiles lie on the
  // cells the footprint fills, whatever the picture does.
  _holder->SetSizeDelta({cell * static_cast<float>(layout.width), cell * static_cast<float>(layout.height)});
  _holder->SetLocalEulerAngles({0, 0, layout.onSide ? -InventoryItem::kTurnDegrees : 0});
  const float inset = std::min(tileInset, cell * 0.25f);
  for (size_t i = 0; i < _cells.size(); ++i) {
    engine::Image* tile = TileAt(i);
    auto* area = static_cast<engine::RectTransform*>(tile->transform()->parent());
    area->gameObject()->SetActive(true);
    area->SetAnchoredPosition(
        {static_cast<float>(_cells[i].x) * cell, -static_cast<float>(_cells[i].y) * cell});
    area->SetSizeDelta({cell, cell});
    static_cast<engine::RectTransform*>(tile->transform())->SetSizeDelta({-2 * inset, -2 * inset});
  }
  for (size_t i = _cells.size(); i < _tiles.size(); ++i) {
    if (_tiles[i]) _tiles[i]->transform()->parent()->gameObject()->SetActive(false);
  }
  if (layout.shape != InventoryShapes::Rectangle) FitPictureIntoCorner(item, layout);
}

void FootprintTiles::FitPictureIntoCorner(const InventoryItem& item, const Layout& layout) {
  // A picture stretched over the L's bounding box would cover its empty cells; it sits on the corner cell
  // where the bar meets the foot instead.
  engine::Image* picture = item.Picture();
  auto* rect = picture ? dynamic_cast<engine::RectTransform*>(picture->transform()) : nullptr;
  if (rect == nullptr) return;
  const float cell = layout.cell;
  const engine::Vec2 corner{(cell - cell * static_cast<float>(layout.width)) * 0.5f,
                            (cell - cell * static_cast<float>(layout.height)) * 0.5f};
  // The corner is known in the grid's frame (the holder's); the picture lives in the item's turned frame.
  const engine::Vec2 inItem = layout.onSide ? engine::Vec2{-corner.y, corner.x} : corner;
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetSizeDelta({cell, cell});
  rect->SetAnchoredPosition(inItem);
}

engine::Image* FootprintTiles::TileAt(size_t index) {
  while (_tiles.size() <= index) {
    // The whole cell takes the pointer, gaps included, so an L is picked up by any of its cells (its picture
    // covers only one); the coloured tile inside it is inset.
    engine::GameObject* area = scene().CreateGameObject("Cell", _holder.Get());
    auto* areaRect = area->AddComponent<engine::RectTransform>();
    areaRect->SetAnchorMin({0, 1});
    areaRect->SetAnchorMax({0, 1});
    areaRect->SetPivot({0, 1});
    area->AddComponent<engine::Image>()->color = engine::Color::Clear();
    engine::GameObject* object = scene().CreateGameObject("Tile", area->transform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    auto* image = object->AddComponent<engine::Image>();
    image->raycastTarget = false;
    if (!tileSprite.empty()) image->SetSprite(tileSprite);
    _tiles.push_back(image);
  }
  return _tiles[index].Get();
}

engine::Image* FootprintTiles::Tile(int index) const {
  if (index < 0 || index >= TileCount()) return nullptr;
  return _tiles[static_cast<size_t>(index)].Get();
}

engine::Color FootprintTiles::TierColor(const InventoryItem& item) {
  if (item.M_item() == nullptr) return UiPalette::TileColor(WarriorTier::Common);
  try {
    return UiPalette::TileColor(item.Tier());
  } catch (const std::exception&) {
    return UiPalette::TileColor(WarriorTier::Common);  // an identifier that names no tier
  }
}

bool FootprintTiles::DropRefused(const InventoryItem& item) {
  const Inventory* grid = item.Grid();
  if (!item.Grabbed() || grid == nullptr) return false;
  const Cell cell = item.CellUnderItem();
  if (grid->CheckInsideBounds(cell.x, cell.y, item.width, item.height))
    return item.Collision() && !item.CanMerge();
  // Wholly beside the grid a release sends the item to the side area or merges it there: no refusal. Across
  // the grid's edge it lands nowhere near where the player holds it.
  const bool overlapsGrid = cell.x < grid->XSquares() && cell.y < grid->YSquares() &&
                            cell.x + item.width > 0 && cell.y + item.height > 0;
  return overlapsGrid && item.OutsideItem() == nullptr;
}
