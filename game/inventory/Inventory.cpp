/*
 * Keeps a grid of items as a list of objects, each carrying its own cell and size, and works out
 * from that list where an item fits, what it hits and what the totals are. Items pass between this
 * list, the side slots and a waiting list for those that found no free slot. Start builds the
 * squares and collects the slots, so the side area has slots only after it. Automatic placement
 * compares bounding rectangles, while CheckCollision compares footprint cells. Whatever changes
 * the list also refreshes the totals, which hides a previewed change.
 */
#include "game/inventory/Inventory.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/Template.h"
#include "engine/input/Cursor.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/data/GameSounds.h"
#include "game/foundation/UiPalette.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/ItemList.h"

using BrindlewoodGames::UiPalette;

namespace {

InventoryItem* ItemOn(const engine::Ref<engine::GameObject>& object) {
  return object ? object->GetComponent<InventoryItem>() : nullptr;
}

// The ends are exclusive, so rectangles that only touch do not overlap. An item 2 wide at x = 1 is
// clear of another at x = 3, because 1 + 2 > 3 is false.
bool RectanglesOverlap(int x, int y, int w, int h, const InventoryItem& other) {
  return y + h > other.positiony && x + w > other.positionx && other.positionx + other.width > x &&
         other.positiony + other.height > y;
}

bool BoundingRectangleHolds(const InventoryItem& item, Cell cell) {
  return cell.x >= item.positionx && cell.x < item.positionx + item.width && cell.y >= item.positiony &&
         cell.y < item.positiony + item.height;
}

// Totals are added and subtracted in 64 bits and narrowed only here, so a large sum stops at the
// int limit instead of overflowing: 2000000000 + 2000000000 gives 2147483647.
int Saturated(int64_t sum) {
  return static_cast<int>(
      std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// stat(k, n): the warriors document's k -> "Stats" -> n; 0 when anything on the way is missing.
int WarriorStat(const std::string& id, UnitStat stat) {
  const GameData* data = GameData::Current();
  return data == nullptr ? 0 : data->WarriorStatAsInt(id, stat);
}

void ShowLabel(const engine::Ref<engine::Text>& label, bool shown) {
  if (label) label->gameObject()->SetActive(shown);
}

void SetLabel(const engine::Ref<engine::Text>& label, int value) {
  if (label) label->text = std::to_string(value);
}

}  // namespace

void Inventory::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("xSquares", xSquares, 0, kMaxSquares);
  visitor.Field("ySquares", ySquares, 0, kMaxSquares);
  visitor.Field("squareSize", squareSize, 1, kMaxSquareSize);
  visitor.Field("padding", padding, 0, kMaxPadding);
  visitor.Field("items", items);
  visitor.Field("representableItems", representableItems);
  visitor.Field("square", square);
  visitor.Field("statsText", statsText);
  visitor.Field("player", player);
  visitor.Field("itemPrefab", itemPrefab);
  visitor.Field("NonInventoryParent", NonInventoryParent);
  visitor.Field("defaultColor", defaultColor);
  visitor.Field("hoveredColor", hoveredColor);
  visitor.Field("highlightColor", highlightColor);
  visitor.Field("collisionColor", collisionColor);
  visitor.Field("mergeColor", mergeColor);
  visitor.Field("totalDamageText", totalDamageText);
  visitor.Field("totalHealthText", totalHealthText);
  visitor.Field("totalShieldText", totalShieldText);
  visitor.Field("totalDamageChangeText", totalDamageChangeText);
  visitor.Field("totalHealthChangeText", totalHealthChangeText);
  visitor.Field("totalShieldChangeText", totalShieldChangeText);
  visitor.Field("IsEnabled", IsEnabled);
}

void Inventory::Awake() {
  TakePaletteColors();
}

// The squares keep their old colour until SetHighlight writes them, so a new palette needs a
// repaint. The empty span asks for no cell, which also drops a highlight that is on show.
void Inventory::LateUpdate() {
  if (_paletteRevision == UiPalette::Revision()) return;
  TakePaletteColors();
  SetHighlight({}, HighlightState::Default);
}

void Inventory::TakePaletteColors() {
  using Role = UiPalette::Role;
  _paletteRevision = UiPalette::Revision();
  defaultColor = UiPalette::ColorOf(Role::GridDefault);
  hoveredColor = UiPalette::ColorOf(Role::GridHovered);
  highlightColor = UiPalette::ColorOf(Role::GridHighlight);
  collisionColor = UiPalette::ColorOf(Role::GridCollision);
  mergeColor = UiPalette::ColorOf(Role::GridMerge);
  _gainColor = UiPalette::ColorOf(Role::Gain);
  _lossColor = UiPalette::ColorOf(Role::Loss);
}

void Inventory::OnEnable() {
  selectedItem.reset();
  ClearHighlight();
}

void Inventory::OnDisable() {
  // Not while the scene tears the grid down: then nothing is left to put the item back into.
  for (const engine::Transform* at = transform(); at != nullptr; at = at->parent()) {
    if (at->gameObject()->IsDestroyQueued()) return;
  }
  if (grabbedItem) grabbedItem->CancelHold();
}

void Inventory::Start() {
  if (!player) player = engine::GameObject::FindWithTag("Player");
  UpdateInventory();
  if (NonInventoryParent) {
    for (engine::Transform* slot : NonInventoryParent->children()) _nonInventoryItemSlots.push_back(slot);
  }
}

std::vector<InventoryItem*> Inventory::InventoryItems() const {
  std::vector<InventoryItem*> found;
  found.reserve(items.size());
  for (const auto& object : items) {
    if (InventoryItem* item = ItemOn(object)) found.push_back(item);
  }
  return found;
}

engine::RectTransform* Inventory::OwnRect() const {
  return dynamic_cast<engine::RectTransform*>(transform());
}

// --- Cells and placement ---

void Inventory::UpdateInventory() {
  // The padding counts once for the whole grid, half of it on each side: with squareSize 50,
  // padding 10 and 4 squares the width is 10 + 200 = 210.
  if (engine::RectTransform* own = OwnRect()) {
    own->SetSizeDelta({static_cast<float>(padding + squareSize * xSquares),
                       static_cast<float>(padding + squareSize * ySquares)});
  }
  for (const auto& object : squares) {
    if (object) scene().Destroy(object.Get());
  }
  squares.clear();
  _highlightSquares.clear();

  BuildSquares();
  for (const auto& object : items) {
    InventoryItem* item = ItemOn(object);
    if (item == nullptr) continue;
    // Re-parenting makes the item the grid's last child, drawn above the squares.
    object->transform()->SetParent(transform()->parent(), false);
    object->transform()->SetParent(transform(), false);
    item->UpdateGridPositionAndSize();
  }
  SetHighlight({}, HighlightState::Default);
}

// Each copy is taken before the original moves to the current cell, so it stands where the
// previous turn left the original. In a 3 x 2 grid square (1,0) stands at cell (0,0) and square
// (0,1) at cell (2,0). Square (0,0) has no previous turn and is moved at the end to the one cell
// left, (2,1). SetHighlight allows for this shift, so the two must change together.
void Inventory::BuildSquares() {
  auto* original = square ? dynamic_cast<engine::RectTransform*>(square->transform()) : nullptr;
  if (original == nullptr) return;
  const auto cell = static_cast<float>(squareSize);
  const float halfPadding = static_cast<float>(padding) * 0.5f;
  for (int y = 0; y < ySquares; ++y) {
    for (int x = 0; x < xSquares; ++x) {
      engine::GameObject* copy = engine::Instantiate(*square, transform());
      // The original moves after the copy is made: this is where the one-cell offset comes from.
      original->SetSizeDelta({cell, cell});
      original->SetAnchoredPosition(
          {halfPadding + static_cast<float>(x) * cell, -(halfPadding + static_cast<float>(y) * cell)});
      // Every square copies the same original, so once one copy fails the rest would fail alike.
      if (copy == nullptr) return;
      squares.push_back(copy);
      copy->name = fmt::format("square_{}x_{}y", x, y);
      engine::Transform* copyTransform = copy->transform();
      _highlightSquares[{x, y}] =
          copyTransform->childCount() > 0
              ? copyTransform->GetChild(0)->gameObject()->GetComponent<engine::Image>()
              : nullptr;
    }
  }
  // A grid of no squares has no first square to move.
  if (squares.empty()) return;
  if (auto* first = dynamic_cast<engine::RectTransform*>(squares.front()->transform())) {
    first->SetSizeDelta({cell, cell});
    first->SetAnchoredPosition({halfPadding + cell * static_cast<float>(xSquares - 1),
                                -(halfPadding + cell * static_cast<float>(ySquares - 1))});
  }
}

// Scans row by row from the top left for the first cell where the bounding rectangle is free, so
// the gap of an L is not used. For a 2 x 3 item in a 5 x 4 grid x runs from 0 to 3 and y from 0 to
// 1; an item larger than the grid never reaches the test and gives kNoCell.
Cell Inventory::FindItemPlacement(engine::GameObject* itemObj) {
  InventoryItem* item = itemObj ? itemObj->GetComponent<InventoryItem>() : nullptr;
  if (item == nullptr) return kNoCell;
  engine::Ref<InventoryItem> matching;
  for (int y = 0; y <= ySquares - item->height; ++y) {
    for (int x = 0; x <= xSquares - item->width; ++x) {
      if (!CheckCollisions(itemObj, x, y, item->width, item->height, matching)) return {x, y};
    }
  }
  return kNoCell;
}

bool Inventory::CheckInsideBounds(int positionx, int positiony, int width, int height) const {
  return positionx >= 0 && positiony >= 0 && positionx + width <= xSquares && positiony + height <= ySquares;
}

// Stops at the first item whose bounding rectangle overlaps. matchingItem is set only if that very
// item has the same id and the checking item is not Epic; a match further down the list is not
// looked for. After any other outcome it is null.
bool Inventory::CheckCollisions(engine::GameObject* checkingItem, int checkPositionx, int checkPositiony,
                                int width, int height, engine::Ref<InventoryItem>& matchingItem) {
  matchingItem = nullptr;
  const InventoryItem* checking = checkingItem ? checkingItem->GetComponent<InventoryItem>() : nullptr;
  for (const auto& object : items) {
    if (object.Get() == checkingItem) continue;
    InventoryItem* other = ItemOn(object);
    if (other == nullptr || !RectanglesOverlap(checkPositionx, checkPositiony, width, height, *other))
      continue;
    if (checking != nullptr && checking->M_item() && other->M_item() &&
        checking->M_item()->id_i == other->M_item()->id_i && checking->Tier() != WarriorTier::Epic) {
      matchingItem = other;
    }
    return true;
  }
  return false;
}

// Works on footprint cells, so an item may stand in the gap of an L. An item is pushed once for
// each shared cell: sharing two cells lists it twice, so callers must expect duplicates. An
// exception from CalculateTakenPositions is not caught here; FitsAt catches it and compares
// rectangles instead.
bool Inventory::CheckCollision(InventoryItem& item, int checkPositionX, int checkPositionY,
                               std::vector<engine::Ref<InventoryItem>>& collisionItems) {
  collisionItems.clear();
  bool result = false;
  const std::vector<Cell>& cells = item.CalculateTakenPositions(checkPositionX, checkPositionY);
  for (const auto& object : items) {
    InventoryItem* other = ItemOn(object);
    if (other == nullptr || other == &item) continue;
    const std::vector<Cell>* footprint = nullptr;
    try {
      footprint = &other->TakenPositions();
    } catch (const std::exception&) {
      // Its cells are unknown; its bounding rectangle stands in, as for automatic placement.
    }
    for (const Cell& p : cells) {
      if (footprint != nullptr) {
        for (const Cell& q : *footprint) {
          if (p == q) {
            collisionItems.push_back(other);
            result = true;
          }
        }
      } else if (BoundingRectangleHolds(*other, p)) {
        collisionItems.push_back(other);
        result = true;
      }
    }
  }
  return result;
}

// --- Membership ---

InventoryItem* Inventory::NewItemObject() {
  if (!itemPrefab) return nullptr;
  engine::GameObject* copy = engine::Instantiate(*itemPrefab, transform());
  InventoryItem* item = copy ? copy->GetComponent<InventoryItem>() : nullptr;
  if (copy != nullptr && item == nullptr) scene().DestroyImmediate(copy);
  return item;
}

InventoryItem* Inventory::AddItem(int id_i) {
  // An empty catalogue has no record to fall back on; make nothing rather than an orphan copy.
  if (ItemList::FindOrFirst(id_i) == nullptr) return nullptr;
  InventoryItem* item = NewItemObject();
  if (item == nullptr) return nullptr;
  item->id_i = id_i;
  item->UpdateProperties();
  // The search reads the item's width and height, so the properties are updated first. The object
  // joins the list only when a place is found, so a full grid leaves the list and the totals as
  // they were.
  const Cell place = FindItemPlacement(item->gameObject());
  if (place == kNoCell) {
    scene().DestroyImmediate(item->gameObject());
    return nullptr;
  }
  items.push_back(item->gameObject());
  item->positionx = place.x;
  item->positiony = place.y;
  UpdateTotalValues();
  return item;
}

// Puts the item on the given cell without testing bounds or collisions, which is left to the
// caller, as in PlaceMergeResult. An unknown id gives null before anything is created.
InventoryItem* Inventory::AddItem(std::string_view id_s, Cell position) {
  const std::optional<int> id = ItemList::GetIntId(id_s);
  if (!id) return nullptr;
  InventoryItem* item = NewItemObject();
  if (item == nullptr) return nullptr;
  item->id_i = *id;
  item->UpdateProperties();
  items.push_back(item->gameObject());
  item->positionx = position.x;
  item->positiony = position.y;
  item->UpdateGridPosition();
  UpdateTotalValues();
  return item;
}

// Can be called for an item that is already in the grid: the search keeps it from being listed
// twice, which would count it twice in the totals.
void Inventory::AddItem(InventoryItem& item) {
  engine::GameObject* object = item.gameObject();
  std::erase(_itemsWithoutSlot, engine::Ref<engine::GameObject>(object));
  if (std::find(items.begin(), items.end(), object) == items.end()) items.push_back(object);
  object->transform()->SetParent(transform(), true);
  KeepSideAreaAboveItems();
  UpdateTotalValues();
}

void Inventory::KeepSideAreaAboveItems() {
  if (!NonInventoryParent) return;
  engine::Transform* grid = transform();
  if (NonInventoryParent->parent() == grid) {
    NonInventoryParent->SetSiblingIndex(grid->childCount() - 1);
  } else if (NonInventoryParent->parent() == grid->parent()) {
    // A side area beside the grid goes right after it, not to the end of the canvas, where it would draw
    // over every panel that comes later (the character screen among them).
    const int gridIndex = grid->GetSiblingIndex();
    // Taking the side area out of the child list shifts a grid that comes after it down by one.
    // With the grid at 4 and the side area at 7 the target is 5; with the side area at 1 the grid
    // drops to 3, so the target is 4.
    NonInventoryParent->SetSiblingIndex(gridIndex < NonInventoryParent->GetSiblingIndex() ? gridIndex + 1
                                                                                          : gridIndex);
  }
}

// The entry leaves the list at once, while the object is only queued for destruction, so placement
// tests and totals later in the frame no longer see it. An item outside the grid is just
// destroyed.
void Inventory::RemoveItem(InventoryItem& item) {
  engine::GameObject* object = item.gameObject();
  const auto found = std::find(items.begin(), items.end(), object);
  if (found != items.end()) items.erase(found);
  scene().Destroy(object);
  UpdateTotalValues();
}

void Inventory::RefreshInventory() {
  for (InventoryItem* item : InventoryItems()) item->UpdateGridPositionAndSize();
}

void Inventory::ClearInventory() {
  for (const auto& object : items) {
    if (object) scene().Destroy(object.Get());
  }
  // Must come before ClearOutSideItems, which ends by refreshing the totals and would still count
  // objects that are only queued for destruction.
  items.clear();
  ClearOutSideItems();
  selectedItem.reset();
  ClearHighlight();
}

// --- Side area ---

engine::Transform* Inventory::FirstFreeSlot() const {
  for (const auto& slot : _nonInventoryItemSlots) {
    if (slot && slot->childCount() == 0) return slot.Get();
  }
  return nullptr;
}

bool Inventory::IsSideSlot(const engine::Transform* candidate) const {
  return candidate != nullptr && std::find(_nonInventoryItemSlots.begin(), _nonInventoryItemSlots.end(),
                                           candidate) != _nonInventoryItemSlots.end();
}

InventoryItem* Inventory::AddItemOutSide(std::string_view id_s) {
  const std::optional<int> id = ItemList::GetIntId(id_s);
  if (!id) return nullptr;
  InventoryItem* item = NewItemObject();
  if (item == nullptr) return nullptr;
  engine::Transform* itemTransform = item->transform();
  if (NonInventoryParent) itemTransform->SetPosition(NonInventoryParent->position());
  itemTransform->SetEulerAngles({0, 0, 0});
  item->id_i = *id;
  item->UpdateProperties();
  MoveItemOutOfInventory(*item);
  UpdateTotalValues();
  return item;
}

// A slot counts as taken once the item is its child, even while the item is still on its way. With
// no free slot the item keeps its parent and is remembered in the waiting list, through which
// ClearOutSideItems can still find and destroy it.
void Inventory::MoveItemOutOfInventory(InventoryItem& item) {
  const engine::Ref<engine::GameObject> object(item.gameObject());
  std::erase(items, object);
  if (engine::Transform* slot = FirstFreeSlot()) {
    std::erase(_itemsWithoutSlot, object);
    item.transform()->SetParent(slot, true);
    item.StartMoveOut(slot->position());
  } else if (std::find(_itemsWithoutSlot.begin(), _itemsWithoutSlot.end(), object) ==
             _itemsWithoutSlot.end()) {
    _itemsWithoutSlot.push_back(object);
  }
  UpdateTotalValues();
}

void Inventory::ClearOutSideItems() {
  for (const auto& slot : _nonInventoryItemSlots) {
    // At once, so the slot is free for items added later in the same frame.
    if (slot && slot->childCount() > 0) scene().DestroyImmediate(slot->GetChild(0)->gameObject());
  }
  for (const auto& object : _itemsWithoutSlot) {
    const bool inGrid = std::find(items.begin(), items.end(), object) != items.end();
    if (object && !inGrid) scene().DestroyImmediate(object.Get());
  }
  _itemsWithoutSlot.clear();
  UpdateTotalValues();
}

// The list decides before the parent does: an item in the grid list is inside even if its parent
// is a slot. An item waiting under no slot gives false too.
bool Inventory::IsOutSideOfInventory(const InventoryItem& item) const {
  const engine::GameObject* object = item.gameObject();
  if (std::find(items.begin(), items.end(), object) != items.end()) return false;
  return IsSideSlot(item.transform()->parent());
}

void Inventory::SelectItem(const Item* item) {
  if (item == nullptr) {
    selectedItem.reset();
    ClearHighlight();
  } else {
    selectedItem = *item;
  }
}

void Inventory::DropItem(InventoryItem& item) {
  if (!item.representedItem) return;
  if (!player) player = engine::GameObject::FindWithTag("Player");
  if (!player) return;  // nowhere to drop it; the item stays in the grid
  // Scaling the direction to length 1 makes every drop land half a unit away on the ground plane
  // and half a unit up. For example (0.3, 0.4) has length 0.5, becomes (0.6, 0.8) and offsets the
  // object by (0.3, 0.5, 0.4).
  engine::Vec2 direction{engine::Random::Range(0.01f, 1.0f), engine::Random::Range(0.01f, 1.0f)};
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  direction = length > 0.00001f ? engine::Vec2{direction.x / length, direction.y / length} : engine::Vec2{};
  const engine::Vec3 at = player->transform()->position();
  engine::Instantiate(*item.representedItem,
                      {at.x + direction.x * 0.5f, at.y + 0.5f, at.z + direction.y * 0.5f}, {0, 0, 0});
  RemoveItem(item);
  SelectItem(nullptr);
  UpdateTotalValues();
}

// Places items by ascending sortPriority, equal ones in list order, each at the first free place.
// Priorities 3, 1, 3 are walked as 1, 3. If one item finds no room, all of them go back to their
// former cells, including those already placed, so a sort is never left half done.
void Inventory::AutoSort() {
  // Sorting places items one by one; parking them all off the grid first keeps any from blocking another.
  constexpr Cell kOffGrid{-9999, -9999};
  const std::vector<InventoryItem*> sorting = InventoryItems();
  std::vector<Cell> before;
  before.reserve(sorting.size());
  std::vector<int> priorities;
  for (InventoryItem* item : sorting) {
    before.push_back({item->positionx, item->positiony});
    item->positionx = kOffGrid.x;
    item->positiony = kOffGrid.y;
    priorities.push_back(item->sortPriority);
  }
  // Only the priorities present, so any value, even outside the catalogue's, ends the walk.
  std::sort(priorities.begin(), priorities.end());
  priorities.erase(std::unique(priorities.begin(), priorities.end()), priorities.end());

  for (const int priority : priorities) {
    for (InventoryItem* item : sorting) {
      if (item->sortPriority != priority) continue;
      const Cell place = FindItemPlacement(item->gameObject());
      if (place == kNoCell) {
        for (size_t i = 0; i < sorting.size(); ++i) sorting[i]->Move(before[i]);
        return;
      }
      item->Move(place);
    }
  }
}

// --- Highlighting ---

engine::Color Inventory::ColorOf(HighlightState state) const {
  switch (state) {
    case HighlightState::Default:
      return defaultColor;
    case HighlightState::Hovered:
    case HighlightState::Selected:
      return highlightColor;
    case HighlightState::Collision:
      return collisionColor;
    case HighlightState::Merge:
      return mergeColor;
  }
  throw std::out_of_range("state");
}

// Repaints all squares: the cells asked for take the state's colour and the rest the default, so
// each call replaces the highlight before it. In a 3 x 2 grid cell (0,0) is looked up as (1,0),
// cell (2,0) as (0,1), and the last cell (2,1) wraps round to (0,0).
void Inventory::SetHighlight(std::span<const Cell> positions, HighlightState state) {
  const engine::Color color = ColorOf(state);
  // The square shown at a cell is registered under the cell that follows it in row-major order.
  _highlightKeys.clear();
  for (const Cell& cell : positions) {
    if (cell.x + 1 < xSquares) {
      _highlightKeys.push_back({cell.x + 1, cell.y});
    } else if (cell.y + 1 < ySquares) {
      _highlightKeys.push_back({0, cell.y + 1});
    } else {
      _highlightKeys.push_back({0, 0});
    }
  }
  for (const auto& [key, image] : _highlightSquares) {
    if (!image) continue;
    const bool asked = std::find(_highlightKeys.begin(), _highlightKeys.end(), key) != _highlightKeys.end();
    image->color = asked ? color : defaultColor;
  }
}

void Inventory::ClearHighlight() {
  for (InventoryItem* item : InventoryItems()) item->StopShake();
  for (const auto& entry : _highlightSquares) {
    const Cell key = entry.first;
    SetHighlight(std::span<const Cell>(&key, 1), HighlightState::Default);
  }
}

// --- Totals ---

template <typename Counts>
Inventory::Totals Inventory::SumOver(Counts counts) const {
  int64_t damage = 0;
  int64_t health = 0;
  int64_t shield = 0;
  // The counts argument receives this function and calls it for each item to include, so the real
  // totals and the preview follow the same rules. An item feeds one total, chosen by its type;
  // whatever is neither potion nor shield adds to damage.
  auto add = [&](const InventoryItem& item) {
    if (item.M_item() == nullptr) return;
    switch (item.WarriorType()) {
      case WarriorType::Potion:
        health += item.PowerStat();
        break;
      case WarriorType::Shield:
        shield += item.PowerStat();
        break;
      default:
        damage += item.PowerStat();
        break;
    }
  };
  counts(add);
  return {Saturated(damage), Saturated(health), Saturated(shield)};
}

Inventory::Totals Inventory::GridTotals() const {
  return SumOver([&](auto add) {
    for (const auto& object : items) {
      if (InventoryItem* item = ItemOn(object)) add(*item);
    }
  });
}

int Inventory::TotalDamage() const {
  return GridTotals().damage;
}
int Inventory::TotalHealth() const {
  return GridTotals().health;
}
int Inventory::TotalShield() const {
  return GridTotals().shield;
}

void Inventory::UpdateTotalValues() {
  ShowLabel(totalDamageChangeText, false);
  ShowLabel(totalHealthChangeText, false);
  ShowLabel(totalShieldChangeText, false);
  const Totals now = GridTotals();
  SetLabel(totalDamageText, now.damage);
  SetLabel(totalHealthText, now.health);
  SetLabel(totalShieldText, now.shield);
}

// Computes the totals as if goingOut had left and goingIn stood in the grid, without moving
// anything. goingIn counts once whether or not it is already listed, and null adds nothing.
void Inventory::UpdateTotalValuesChange(const InventoryItem* goingIn,
                                        std::span<const engine::Ref<InventoryItem>> goingOut) {
  const Totals after = SumOver([&](auto add) {
    bool holdsGoingIn = false;
    for (const auto& object : items) {
      InventoryItem* item = ItemOn(object);
      if (item == nullptr) continue;
      if (std::find(goingOut.begin(), goingOut.end(), item) != goingOut.end()) continue;
      if (item == goingIn) holdsGoingIn = true;
      add(*item);
    }
    if (goingIn != nullptr && !holdsGoingIn) add(*goingIn);
  });
  UpdateTotalValuesChange(after.damage, after.health, after.shield);
}

void Inventory::ShowChange(const engine::Ref<engine::Text>& label, int change) const {
  ShowLabel(label, change != 0);
  if (!label || change == 0) return;
  label->text = change > 0 ? fmt::format("+{0}", change) : std::to_string(change);
  label->color = change > 0 ? _gainColor : _lossColor;
}

void Inventory::UpdateTotalValuesChange(int totalDamage, int totalHealth, int totalShield) {
  const Totals now = GridTotals();
  // Two ints can differ by more than an int holds, as 2147483647 and -1 do, so the subtraction is
  // done in 64 bits.
  ShowChange(totalDamageChangeText, Saturated(int64_t{totalDamage} - now.damage));
  ShowChange(totalHealthChangeText, Saturated(int64_t{totalHealth} - now.health));
  ShowChange(totalShieldChangeText, Saturated(int64_t{totalShield} - now.shield));
}

// --- Merging ---

std::string Inventory::GetMergeItemId(const InventoryItem& item) const {
  // The type stays and the tier rises by one step. Epic has no next tier and throws, so a caller
  // either catches that, as MergeItems does, or passes only items that can still rise.
  switch (item.Tier()) {
    case WarriorTier::Common:
      return MakeWarriorId(WarriorTier::Rare, item.WarriorType());
    case WarriorTier::Rare:
      return MakeWarriorId(WarriorTier::Epic, item.WarriorType());
    default:
      throw std::out_of_range("tier");
  }
}

// The result is derived from inventoryItem alone, so the caller must already know that
// matchingItem is its equal. False leaves both items as they were; true means both are gone and a
// result was asked for.
bool Inventory::MergeItems(InventoryItem& inventoryItem, InventoryItem& matchingItem, bool inside) {
  const Cell cell{matchingItem.positionx, matchingItem.positiony};
  const engine::Vec3 worldPosition = matchingItem.transform()->position();
  const engine::Ref<engine::Transform> parent = matchingItem.transform()->parent();
  // Everything the result needs is known before either item goes, so a failure leaves both in place.
  std::string id;
  try {
    id = GetMergeItemId(inventoryItem);
  } catch (const std::exception&) {
    return false;
  }
  if (!ItemList::GetIntId(id) || !itemPrefab) return false;
  engine::Log::Info("Merging items");
  ++_mergeCount;
  engine::SoundPlayer::PlayEffect(GameSounds::kMerge);

  inventoryItem.EndHold();
  engine::Cursor::SetVisible(true);
  // Both items leave the list before the result is added, so their cells are free for it. Their
  // cell, position and parent had to be read before this point.
  RemoveItem(inventoryItem);
  RemoveItem(matchingItem);
  selectedItem.reset();
  ClearHighlight();
  if (inside) {
    if (InventoryItem* result = PlaceMergeResult(id, cell)) result->Punch();
  } else if (InventoryItem* result = AddItemOutSide(id)) {
    result->Punch();
    // The result takes the partner's place in the partner's slot, not the free slot it was sent to.
    result->StopMoveOut();
    result->transform()->SetPosition(worldPosition);
    if (parent) {
      result->transform()->SetParent(parent.Get(), true);
      // When no slot was free, AddItemOutSide put the result on the waiting list; now that it sits
      // in the partner's slot it has to leave that list.
      if (IsSideSlot(parent.Get()))
        std::erase(_itemsWithoutSlot, engine::Ref<engine::GameObject>(result->gameObject()));
    }
  }
  return true;
}

// Tests by footprint and falls back on bounding rectangles when the footprint cannot be worked
// out. The item may already be in the grid, since both tests skip the item itself.
bool Inventory::FitsAt(InventoryItem& item, Cell cell) {
  if (!CheckInsideBounds(cell.x, cell.y, item.width, item.height)) return false;
  try {
    return !CheckCollision(item, cell.x, cell.y, _fitScratch);
  } catch (const std::exception&) {
    engine::Ref<InventoryItem> unused;
    return !CheckCollisions(item.gameObject(), cell.x, cell.y, item.width, item.height, unused);
  }
}

// Nothing ties the result's footprint to the partner's, so at the same cell it may cross the edge
// or hit a neighbour. Then it goes to the first free place, or to the side area if there is none.
// Null comes only from a failed AddItem.
InventoryItem* Inventory::PlaceMergeResult(const std::string& id, Cell cell) {
  InventoryItem* result = AddItem(id, cell);
  if (result == nullptr || FitsAt(*result, cell)) return result;
  const Cell place = FindItemPlacement(result->gameObject());
  if (place != kNoCell) {
    result->Move(place);
    return result;
  }
  MoveItemOutOfInventory(*result);
  return result;
}

// Looks for a partner in the side area by overlap of world rectangles, as there are no cells
// there. It needs the same id_i and must be the first child of its slot; if several overlap, the
// earliest slot wins. An Epic item, or one whose tier cannot be read, gives null.
InventoryItem* Inventory::CheckForOutsideMerge(InventoryItem& inventoryItem) {
  auto* held = dynamic_cast<engine::RectTransform*>(inventoryItem.transform());
  if (held == nullptr || !inventoryItem.M_item()) return nullptr;
  try {
    if (inventoryItem.Tier() == WarriorTier::Epic) return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
  engine::Vec3 heldCorners[4];
  held->GetWorldCorners(heldCorners);
  for (const auto& slot : _nonInventoryItemSlots) {
    if (!slot || slot->childCount() == 0) continue;
    auto* candidate = slot->GetChild(0)->gameObject()->GetComponent<InventoryItem>();
    if (candidate == nullptr || candidate == &inventoryItem || candidate->id_i != inventoryItem.id_i)
      continue;
    auto* candidateRect = dynamic_cast<engine::RectTransform*>(candidate->transform());
    if (candidateRect == nullptr) continue;
    engine::Vec3 corners[4];
    candidateRect->GetWorldCorners(corners);
    // Bottom-left and top-right corners of each; touching edges are no overlap.
    if (corners[0].y < heldCorners[2].y && corners[0].x < heldCorners[2].x &&
        heldCorners[0].x < corners[2].x && heldCorners[0].y < corners[2].y)
      return candidate;
  }
  return nullptr;
}

// The exception GetMergeItemId throws for an Epic item passes through to the caller, so only an
// item that can still merge belongs here. The result's stat is read from the game data by id, so
// no item is created for the preview.
void Inventory::UpdateTotalValuesChangeMergeItem(const InventoryItem& itemToMerge) {
  if (itemToMerge.M_item() == nullptr) return;
  const std::string merged = GetMergeItemId(itemToMerge);
  // A held item that is in the grid is counted in the totals too, and the merge takes both copies away.
  const bool heldInGrid = std::find(items.begin(), items.end(), itemToMerge.gameObject()) != items.end();
  // The partner is taken to be in the grid. With damage 30, two items of 5 and a result of 12, a
  // held item from the grid gives 30 - 10 + 12 = 32, shown as +2; one from outside gives 30 - 5 +
  // 12 = 37, shown as +7.
  const int64_t copies = heldInGrid ? 2 : 1;
  const Totals now = GridTotals();
  const WarriorType type = itemToMerge.WarriorType();
  auto after = [&](int total) {
    return Saturated(int64_t{total} - copies * itemToMerge.PowerStat() +
                     WarriorStat(merged, PowerStatOf(type)));
  };
  // Only the total this type feeds can change; the other two are passed as they stand, so their
  // difference is 0 and ShowChange hides their labels.
  const bool attacks = type != WarriorType::Potion && type != WarriorType::Shield;
  UpdateTotalValuesChange(attacks ? after(now.damage) : now.damage,
                          type == WarriorType::Potion ? after(now.health) : now.health,
                          type == WarriorType::Shield ? after(now.shield) : now.shield);
}

void Inventory::Methods(engine::MethodVisitor& visitor) {
  visitor.Method("AutoSort", &Inventory::AutoSort);
}
