#pragma once
// One item, in the grid or beside it: its catalogue record, footprint, and layout inside the grid.
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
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

class InventoryItem : public engine::Component {
 public:
  const char* TypeName() const override { return "InventoryItem"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;
  // First active: the second setup, which finds the grid and the item's rectangle and lays the item out.
  void Start() override;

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
  const std::vector<Cell>& TakenPositions() { return CalculateTakenPositions(positionx, positiony); }

  // Size and place inside the grid; both do nothing until the item has been first active.
  void UpdateGridPositionAndSize();
  void UpdateGridPosition();
  void Move(Cell newPosition);

  // The glide into a side slot (world position, 0.25 s, out-quad). Stopping it leaves the item where it is.
  void StartMoveOut(engine::Vec3 slotPosition);
  void StopMoveOut() { _moveOutTween.Kill(); }
  bool IsMovingOut() const { return _moveOutTween.IsActive(); }

  // The record in use, or null before the first successful setup.
  const Item* M_item() const { return m_item ? &*m_item : nullptr; }
  // Parsed from the record's id_s; std::invalid_argument when it names no tier or type.
  WarriorTier Tier() const;
  ::WarriorType WarriorType() const;

 private:
  void FindParts();

  engine::Ref<Inventory> inventory;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Image> image;
  std::optional<Item> m_item;  // a copy, so reloading the catalogue cannot leave it dangling
  std::vector<Cell> _takenPositions;
  bool grabbed = false;
  bool collision = false;
  bool onSide = false;  // turned by 90 degrees
  bool onSideWhenGrabbed = false;
  std::vector<engine::Ref<InventoryItem>> _collisionItems;
  engine::Ref<InventoryItem> _outsideItem;
  engine::Tween _moveOutTween;
};
