#pragma once
// One item, in the grid or beside it: its catalogue record, footprint, and layout inside the grid; and the
// held state while the player drags it (pick-up, following the pointer, release, turning, warnings).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandlers.h"
#include "game/Types.h"
#include "game/inventory/Cell.h"
#include "game/inventory/Item.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Template;
}  // namespace engine

class Inventory;

class InventoryItem : public engine::Component,
                      public engine::IBeginDragHandler,
                      public engine::IEndDragHandler {
 public:
  static constexpr float kTurnDegrees = -90;
  static constexpr float kShakeDegrees = 8;        // added to the present turn
  static constexpr float kShakeHalfCycle = 0.11f;  // seconds
  static constexpr float kMergeScale = 1.2f;       // the picture's scale while shown as a merge partner
  static constexpr float kPunchScale = 1.15f;      // the peak of the punch that marks a landing or a merge
  static constexpr float kPunchHalfTime = 0.09f;   // seconds out, and as many back
  static constexpr int kHeldSortingOrder = 1000;   // a held item draws above every panel and control

  static constexpr const char* kTypeName = "InventoryItem";

  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;
  // First active: the second setup, which finds the grid and the item's rectangle and lays a grid item out
  // (an item beside the grid only takes its size).
  void Start() override;
  // The following step.
  void Update() override { FollowCursor(); }

  // Drags from the EventSystem; both do nothing while the grid is disabled.
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  // Releases only the item that is held, so a drag whose start was refused never picks up at its end.
  void OnEndDrag(engine::PointerEventData& eventData) override;

  int id_i = 0;
  int width = 1;  // footprint in cells, swapped with height when turned
  int height = 1;
  int positionx = 0;  // top-left cell of the footprint
  int positiony = 0;
  std::shared_ptr<const engine::Template> representedItem;  // what stands for the item in the world
  engine::Ref<engine::RectTransform> rect;                  // set when first active
  engine::Ref<engine::Image> FillImage;                     // the cooldown bar of the deck slot
  InventoryShapes Shape = InventoryShapes::Rectangle;
  int sortPriority = 0;

  // Takes width, height, shape, priority, picture, template and name from the record with this id_i
  // (the catalogue's first record when none has it). Does nothing when the catalogue is empty or the record
  // names no shape.
  void UpdateProperties();
  void InitializeItem(int id);
  // False, changing nothing, when no record has this text identifier.
  bool InitializeItem(std::string_view id_s);

  // The footprint at a cell. Throws std::logic_error for LShapeLeft, std::out_of_range for other values.
  // The result is this item's own list, overwritten by the next call.
  const std::vector<Cell>& CalculateTakenPositions(int positionX, int positionY);
  // The cells of a footprint with its top-left cell at `origin`, each once, into `cells` (cleared first).
  // Throws as CalculateTakenPositions does.
  static void FootprintCells(InventoryShapes shape, int width, int height, Cell origin,
                             std::vector<Cell>& cells);
  const std::vector<Cell>& TakenPositions() { return CalculateTakenPositions(positionx, positiony); }

  // Size and place inside the grid; both do nothing until the item has been first active.
  void UpdateGridPositionAndSize();
  void UpdateGridPosition();
  void UpdateGridSize();
  void Move(Cell newPosition);

  // --- Holding ---
  // Pick-up when not held, release when held.
  void Grab();
  // The per-frame step while held: follow the pointer, find the cell and what lies there, colour, warn,
  // preview the totals, turn on R.
  void FollowCursor();
  // Ends the held state in place; `failed` turns the item back to the turn it had at pick-up.
  void Drop(bool failed);
  // Sends the item to the side area; `deselect` also ends the hold and the selection.
  void MoveOut(bool deselect);
  // Makes this item's record the grid's selection.
  void Select();
  // Ends the hold without a release (the grid was disabled): a grid item goes back to its cell with the
  // turn it had at pick-up, any other item to the side area.
  void CancelHold();
  // Leaves the held state without placing the item, which is about to go (merged away).
  void EndHold();
  // Turns by 90 degrees and swaps width and height; the next layout places the item.
  void Rotate();
  void StartShake();
  void StopShake();
  // Ends the warnings of the previous step: this item and the listed ones shrink, the listed ones stop
  // shaking.
  void ClearCollisionItems();
  static bool AreCollectionsEqual(std::span<const engine::Ref<InventoryItem>> collection1,
                                  std::span<const engine::Ref<InventoryItem>> collection2);
  // The cell under a held item whose rectangle is centred at `anchoredPosition` in the grid. Truncation
  // toward zero comes before the subtraction of one, so every quotient in (-1, 1) gives -1.
  static Cell CellUnder(engine::Vec2 anchoredPosition, engine::Vec2 size, bool onSide, int squareSize,
                        int padding);
  Cell CellUnderItem() const;

  bool Grabbed() const { return grabbed; }
  // The grid, once the item has been first active.
  Inventory* Grid() const;
  bool Collision() const { return collision; }
  bool OnSide() const { return onSide; }
  const std::vector<engine::Ref<InventoryItem>>& CollisionItems() const { return _collisionItems; }
  InventoryItem* OutsideItem() const { return _outsideItem.Get(); }
  void SetOutsideItem(InventoryItem* item) { _outsideItem = item; }
  bool IsShaking() const { return _shakeTween.IsActive(); }
  // A short swell of the whole item and back: the feedback of a landing and of a merge's result.
  void Punch();
  bool IsPunching() const { return _punchTween.IsActive(); }
  engine::Image* Picture() const;

  // --- Merging ---
  // A listed item equal to this one, and this one no Epic.
  bool CanMerge() const;
  // The first such item in list order, or null.
  InventoryItem* MergeItem() const;
  void MergeEnlarge();
  // Back to normal size, and along the chain of outside partners, each once.
  void MergeShrink();

  // --- Side area ---
  // The glide into a side slot (world position, 0.25 s, out-quad). Stopping it leaves the item where it is.
  void StartMoveOut(engine::Vec3 slotPosition);
  void StopMoveOut() { _moveOutTween.Kill(); }
  bool IsMovingOut() const { return _moveOutTween.IsActive(); }

  // The record in use, or null before the first successful setup.
  const Item* M_item() const { return m_item ? &*m_item : nullptr; }
  // Parsed from the record's id_s; std::invalid_argument when it names no tier or type.
  WarriorTier Tier() const;
  ::WarriorType WarriorType() const;
  // The item's share of the grid totals: its record's stat for its type (PowerStatOf) in the warriors
  // document, read when the item is set up and again only once the documents have been loaded anew, so a
  // drag step costs no document lookups. 0 without documents or without a type.
  int PowerStat() const;

 private:
  void FindParts();
  void PickUp();
  void Release();
  // Clears what one drag leaves behind: warnings, the outside partner, the collision flag.
  void ResetDragState();
  // The collision for the present place and size; false, keeping the last result, when no footprint exists.
  bool RecomputeCollision(Cell cell);
  void PushOutCollisionItems();
  void FollowPointer();
  void FollowInsideGrid(const std::vector<Cell>& cells, Cell cell);
  void FollowOutsideGrid();
  float TurnDegrees() const { return onSide ? kTurnDegrees : 0; }
  // Lifts the item above the rest of the canvas while it is held.
  void SetDrawnOnTop(bool onTop);
  void StopPunch();

  engine::Ref<Inventory> inventory;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Image> image;
  std::optional<Item> m_item;                 // a copy, so reloading the catalogue cannot leave it dangling
  std::optional<::WarriorType> _warriorType;  // parsed from m_item when it is taken
  mutable int _powerStat = 0;
  mutable uint64_t _powerStatGeneration = 0;  // of the GameData load _powerStat was read from; 0: none
  std::vector<Cell> _takenPositions;
  bool grabbed = false;
  bool collision = false;
  bool onSide = false;  // turned by 90 degrees
  bool onSideWhenGrabbed = false;
  std::vector<engine::Ref<InventoryItem>> _collisionItems;
  std::vector<engine::Ref<InventoryItem>>
      _collisionScratch;  // the step's new list before it replaces the old
  engine::Ref<InventoryItem> _outsideItem;
  engine::Tween _shakeTween;
  engine::Tween _enlargeTween;
  std::vector<InventoryItem*> _shrinkChain;  // scratch for MergeShrink's walk
  engine::Tween _moveOutTween;
  engine::Tween _punchTween;
};
