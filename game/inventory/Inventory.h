#pragma once
// The backpack grid: its cells, the items placed in it, placement tests, cell colours and the stat totals.
//
// Squares are copies of `square`, each made before the original is moved to the next cell, so the copy
// registered under cell k (row-major) stands at cell k - 1 and the first copy stands at the last cell.
// SetHighlight addresses cells through that offset, so together they colour the squares under the cells.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/Types.h"
#include "game/inventory/Cell.h"
#include "game/inventory/Item.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class InventoryItem;

class Inventory : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Inventory";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;  // what controls in scenes call
  // The cell colours from the current palette.
  void Awake() override;
  // Every activation: no selection, default colours, no shakes.
  void OnEnable() override;
  // A switch of palette since the colours were taken repaints the cells in the new one.
  void LateUpdate() override;
  // First active: find the player, build the cells, collect the side slots.
  void Start() override;
  // A held item cannot outlive a hidden grid: its hold ends.
  void OnDisable() override;

  // Limits for the grid's scene fields: enough for any backpack, small enough that the squares, the size
  // and the placement searches stay cheap and never overflow.
  static constexpr int kMaxSquares = 64;  // per row and per column
  static constexpr int kMaxSquareSize = 1000;
  static constexpr int kMaxPadding = 1000;

  int squareSize = 25;                                 // canvas units per cell edge
  int padding = 15;                                    // margin around the cells, half on each side
  std::vector<engine::Ref<engine::GameObject>> items;  // in the grid, in the order added
  std::vector<engine::Ref<engine::GameObject>> representableItems;
  engine::Ref<engine::GameObject> square;  // original of a cell's square; its first child has the image
  engine::Ref<engine::Text> statsText;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> itemPrefab;  // original of an item
  engine::Ref<engine::Transform> NonInventoryParent;
  // The five cell colours are the palette's (UiPalette), taken at Awake and at every switch of palette.
  engine::Color defaultColor = engine::Color::White();
  engine::Color hoveredColor = engine::Color::White();
  engine::Color highlightColor = engine::Color::White();
  engine::Color collisionColor = engine::Color::White();
  engine::Color mergeColor = engine::Color::White();
  engine::Ref<engine::Text> totalDamageText;
  engine::Ref<engine::Text> totalHealthText;
  engine::Ref<engine::Text> totalShieldText;
  engine::Ref<engine::Text> totalDamageChangeText;
  engine::Ref<engine::Text> totalHealthChangeText;
  engine::Ref<engine::Text> totalShieldChangeText;
  bool IsEnabled = false;  // drags on items are ignored while false

  int XSquares() const { return xSquares; }
  void SetXSquares(int value) { xSquares = value; }
  int YSquares() const { return ySquares; }
  void SetYSquares(int value) { ySquares = value; }
  int SquareSize() const { return squareSize; }
  void SetSquareSize(int value) { squareSize = value; }
  int Padding() const { return padding; }
  void SetPadding(int value) { padding = value; }
  InventoryItem* GrabbedItem() const { return grabbedItem.Get(); }
  void SetGrabbedItem(InventoryItem* item) { grabbedItem = item; }
  bool GrabbingItem() const { return static_cast<bool>(grabbedItem); }
  bool HasItems() const { return !items.empty(); }
  int MergeCount() const { return _mergeCount; }  // merges made on this grid, for whoever waits for one
  std::vector<InventoryItem*> InventoryItems() const;
  const std::vector<engine::Ref<engine::Transform>>& NonInventoryItemSlots() const {
    return _nonInventoryItemSlots;
  }

  // --- Cells and placement ---
  void UpdateInventory();
  // The first free cell for the item's bounding rectangle, rows top to bottom; kNoCell when none.
  Cell FindItemPlacement(engine::GameObject* itemObj);
  bool CheckInsideBounds(int positionx, int positiony, int width, int height) const;
  // Bounding-rectangle overlap with any other grid item; the first one hit becomes `matchingItem` when it
  // has the same record and is no Epic.
  bool CheckCollisions(engine::GameObject* checkingItem, int checkPositionx, int checkPositiony, int width,
                       int height, engine::Ref<InventoryItem>& matchingItem);
  // Cell overlap of the item's footprint with the other grid items; each is listed once per shared cell.
  // Another item whose footprint cannot be built counts with its bounding rectangle. `collisionItems` is
  // cleared first. Throws when the item's own footprint cannot be built.
  bool CheckCollision(InventoryItem& item, int checkPositionX, int checkPositionY,
                      std::vector<engine::Ref<InventoryItem>>& collisionItems);

  // --- Membership ---
  // A new item of this record at the first free place; null, leaving nothing behind, when there is none.
  InventoryItem* AddItem(int id_i);
  // A new item of this identifier at `position`, untested; null, creating nothing, for an unknown identifier.
  InventoryItem* AddItem(std::string_view id_s, Cell position);
  // Takes an existing item into the grid.
  void AddItem(InventoryItem& item);
  void RemoveItem(InventoryItem& item);
  void RefreshInventory();
  void ClearInventory();

  // --- Side area ---
  // A new item of this identifier sent to the first free side slot; null, creating nothing, for an unknown
  // identifier.
  InventoryItem* AddItemOutSide(std::string_view id_s);
  // Takes the item out of `items` and moves it to the first free side slot. With no slot free it stays
  // where it is and is kept aside, so that ClearOutSideItems still finds it.
  void MoveItemOutOfInventory(InventoryItem& item);
  // Destroys, at once, the items waiting in the side slots and those kept aside for want of a slot.
  void ClearOutSideItems();
  bool IsOutSideOfInventory(const InventoryItem& item) const;
  // Null clears the selection and the cell colours.
  void SelectItem(const Item* item);
  const Item* SelectedItem() const { return selectedItem ? &*selectedItem : nullptr; }
  // Puts a copy of what stands for the item into the world beside the player and removes the item. Does
  // nothing when the item has no world template or there is no player.
  void DropItem(InventoryItem& item);
  // Repacks the grid by sort priority, lowest first, each item at the first free place in list order. When
  // any item finds no place, every item goes back to where it was.
  void AutoSort();

  // --- Highlighting ---
  // The squares shown at `positions` take the state's colour, all others the default colour.
  // Throws std::out_of_range naming "state" for a value outside the enumeration, changing nothing.
  void SetHighlight(std::span<const Cell> positions, HighlightState state);
  void ClearHighlight();
  engine::Color ColorOf(HighlightState state) const;

  // --- Totals ---
  int TotalDamage() const;
  int TotalHealth() const;
  int TotalShield() const;
  void UpdateTotalValues();
  // Previews the totals if `goingIn` were in the grid and `goingOut` were not.
  void UpdateTotalValuesChange(const InventoryItem* goingIn,
                               std::span<const engine::Ref<InventoryItem>> goingOut);
  void UpdateTotalValuesChange(int totalDamage, int totalHealth, int totalShield);
  void UpdateStatsText() {}  // the stats label shows nothing

  // --- Merging ---
  // Replaces two equal items by one of the next tier: in the grid at the partner's cell when it fits there,
  // else at the first free place, else beside the grid; beside the grid in the partner's slot. The result's
  // record is found before anything changes; false, changing nothing, when there is none (an Epic, an
  // identifier the catalogue lacks).
  bool MergeItems(InventoryItem& inventoryItem, InventoryItem& matchingItem, bool inside);
  // The first side item, in slot order, whose picture overlaps the held item's and that equals it.
  InventoryItem* CheckForOutsideMerge(InventoryItem& inventoryItem);
  // The identifier of the next tier's item of the same type; std::out_of_range for an Epic.
  std::string GetMergeItemId(const InventoryItem& item) const;
  // Previews the totals as they will be after merging `itemToMerge` with its partner.
  void UpdateTotalValuesChangeMergeItem(const InventoryItem& itemToMerge);

 private:
  void TakePaletteColors();
  int _paletteRevision = -1;  // UiPalette::Revision the colours were taken at
  // The previewed changes' colours, the palette's too: a raise in one, a drop in the other.
  engine::Color _gainColor = engine::Color::White();
  engine::Color _lossColor = engine::Color::White();
  void ShowChange(const engine::Ref<engine::Text>& label, int change) const;
  struct Totals {
    int damage = 0;
    int health = 0;
    int shield = 0;
  };
  template <typename Counts>
  Totals SumOver(Counts counts) const;
  Totals GridTotals() const;
  // Copies of `square` for every cell, with the original moved after each copy (see the note at the top).
  void BuildSquares();
  InventoryItem* NewItemObject();
  // Inside the grid and over no other item's cells.
  bool FitsAt(InventoryItem& item, Cell cell);
  // The merge result at the partner's cell, or where it fits, or beside the grid; null when none was made.
  InventoryItem* PlaceMergeResult(const std::string& id, Cell cell);
  // Puts the side area in draw order right above the grid's items (see AddItem).
  void KeepSideAreaAboveItems();
  engine::Transform* FirstFreeSlot() const;
  bool IsSideSlot(const engine::Transform* transform) const;
  engine::RectTransform* OwnRect() const;

  int xSquares = 1;
  int ySquares = 1;
  std::vector<engine::Ref<engine::Transform>> _nonInventoryItemSlots;
  std::vector<engine::Ref<engine::GameObject>> _itemsWithoutSlot;  // sent out while every slot was taken
  int _mergeCount = 0;
  std::optional<Item> selectedItem;
  engine::Ref<InventoryItem> grabbedItem;
  std::vector<engine::Ref<engine::GameObject>> squares;
  std::map<Cell, engine::Ref<engine::Image>> _highlightSquares;
  std::vector<engine::Ref<InventoryItem>> _fitScratch;
  std::vector<Cell> _highlightKeys;  // scratch for SetHighlight, kept to avoid per-frame allocation
};
