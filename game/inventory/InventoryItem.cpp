/*
 * Drives one backpack item from catalogue record to resting place. The record sets its footprint,
 * sprite, sort priority and power stat, and its cell is turned into a canvas position and back by
 * a matching pair of formulas. While held, the item follows the pointer and every step compares
 * its footprint with the grid to choose colours, shakes, the merge partner and the previewed
 * totals. Letting go measures again and then merges, pushes the overlapped items out and lands, or
 * sends the item beside the grid. The overlap list, the side partner and the hold flag carry over
 * between these steps, so whatever ends a hold has to reset them.
 */
#include "game/inventory/InventoryItem.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingOverride.h"
#include "game/data/DataLimits.h"
#include "game/data/GameData.h"
#include "game/data/GameSounds.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/ItemList.h"

namespace {

// Piece `index` of `id` split at "_", with its first letter upper-cased; empty when missing.
std::string CapitalisedPiece(std::string_view id, size_t index) {
  for (size_t i = 0; i < index; ++i) {
    const size_t separator = id.find('_');
    if (separator == std::string_view::npos) return {};
    // Dropping the piece and its separator leaves the next piece at the front. For index 2,
    // "a_b_c" shrinks to "b_c" and then to "c".
    id.remove_prefix(separator + 1);
  }
  std::string piece(id.substr(0, id.find('_')));
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char may hold.
  if (!piece.empty()) piece[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
  return piece;
}

// Looks at the first child and no further, unlike PictureOf; null when there is no child or it
// carries no image.
engine::Image* ImageOfFirstChild(const engine::Transform* parent) {
  if (parent == nullptr || parent->childCount() == 0) return nullptr;
  return parent->GetChild(0)->gameObject()->GetComponent<engine::Image>();
}

// The picture: the first child that carries an image (the footprint tiles' holder, put first, has none).
engine::Image* PictureOf(const engine::Transform* item) {
  for (const engine::Transform* child : item->children()) {
    if (auto* image = child->gameObject()->GetComponent<engine::Image>()) return image;
  }
  return nullptr;
}

}  // namespace

void InventoryItem::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("id_i", id_i);
  visitor.Field("width", width);
  visitor.Field("height", height);
  visitor.Field("positionx", positionx);
  visitor.Field("positiony", positiony);
  visitor.Field("FillImage", FillImage);
  visitor.Field("Shape", Shape);
  visitor.Field("sortPriority", sortPriority);
}

void InventoryItem::Awake() {
  FindParts();
}

void InventoryItem::Start() {
  // The record comes first because the tag search below compares against its type.
  UpdateProperties();
  rect = dynamic_cast<engine::RectTransform*>(transform());
  if (engine::GameObject* grid = engine::GameObject::FindWithTag("Inventory")) {
    inventory = grid->GetComponent<Inventory>();
  }
  if (inventory && m_item) {
    // The first representable object tagged with the item's type replaces the template that
    // UpdateProperties loaded from the record's path; with no match that template stays.
    for (const engine::Ref<engine::GameObject>& candidate : inventory->representableItems) {
      if (candidate && candidate->CompareTag(m_item->type)) {
        representedItem = engine::Template::Capture(*candidate);
        break;
      }
    }
  }
  // An item beside the grid stands where it was put (its slot, or the partner's place after a merge); a
  // grid cell means nothing there.
  if (inventory &&
      std::find(inventory->items.begin(), inventory->items.end(), gameObject()) == inventory->items.end()) {
    // The size still has to follow the grid's cell size, so it is set without touching the
    // position.
    UpdateGridSize();
  } else {
    UpdateGridPositionAndSize();
  }
}

// UpdateProperties calls this as well as Awake, so setting an item up does not depend on Awake
// having run.
void InventoryItem::FindParts() {
  canvas = gameObject()->GetComponentInParent<engine::Canvas>();
  image = PictureOf(transform());
  if (image) {
    image->preserveAspect = true;
    FillImage = ImageOfFirstChild(image->transform());
    if (FillImage) FillImage->preserveAspect = true;
  }
}

void InventoryItem::UpdateProperties() {
  FindParts();
  const Item* record = ItemList::FindOrFirst(id_i);
  if (record == nullptr) {
    // No first record to fall back on: leave the item as it is rather than read a record that is not there.
    engine::Log::Warning("The item catalogue is empty; item {} keeps no record.", id_i);
    return;
  }
  // The shape is parsed before any record value is stored, so a failure cannot leave the item half
  // changed between two records.
  const std::optional<InventoryShapes> shape = Parse<InventoryShapes>(record->shape);
  if (!shape) {
    // The set-up is abandoned and the item keeps what it had; the data check at start-up reports such
    // records.
    engine::Log::Error("Item record {} names no shape '{}'", record->id_i, record->shape);
    return;
  }
  m_item = *record;
  _warriorType = UnitTypeFromId(record->id_s);
  _powerStat = 0;  // what documents that were never loaded give
  // Zeroing the generation makes the call below read the stat for the new record when the loaded
  // data has another generation. Without it, an item given a second record would keep the first
  // one's stat.
  _powerStatGeneration = 0;
  PowerStat();
  // FindOrFirst may have returned another record than the one asked for; from here on the item
  // carries the identifier of the record it really uses.
  id_i = record->id_i;
  // The footprint is laid out cell by cell; a side of billions would take gigabytes.
  width = std::clamp(record->width, 1, DataLimits::kMaxItemSide);
  height = std::clamp(record->height, 1, DataLimits::kMaxItemSide);
  if (width != record->width || height != record->height) {
    engine::Log::Warning("Item record {} is {} x {} cells; it is taken as {} x {}.", record->id_i,
                         record->width, record->height, width, height);
  }
  Shape = *shape;
  // A type missing from the table sorts with priority 0.
  const auto priority = ItemList::types.find(record->type);
  sortPriority = priority == ItemList::types.end() ? 0 : priority->second;
  if (image) image->SetSprite(record->spritePath);
  if (FillImage) {
    FillImage->SetSprite(record->spritePath);
    FillImage->type = engine::Image::Type::Filled;
  }
  representedItem = engine::Resources::LoadTemplate(record->prefabPath);
  gameObject()->name = record->name;
}

void InventoryItem::InitializeItem(int id) {
  id_i = id;
  UpdateProperties();
}

// An unknown identifier returns false before anything on the item changes.
bool InventoryItem::InitializeItem(std::string_view id_s) {
  const std::optional<int> id = ItemList::GetIntId(id_s);
  if (!id) return false;
  InitializeItem(*id);
  return true;
}

// Returns the item's own buffer, which the next call overwrites, so copy it to keep it longer. The
// sides are used as they stand after any turn. A shape without a footprint throws and leaves the
// buffer empty.
const std::vector<Cell>& InventoryItem::CalculateTakenPositions(int positionX, int positionY) {
  _takenPositions.clear();
  FootprintCells(Shape, width, height, {positionX, positionY}, _takenPositions);
  return _takenPositions;
}

// Lists cells with y growing downwards. For LShapeRight, 2 wide and 3 high at (4, 1), the bar
// gives (4, 1), (4, 2), (4, 3) and the foot (4, 3), (5, 3); the repeated corner is dropped,
// leaving four cells. An unsupported shape throws with `cells` already emptied.
void InventoryItem::FootprintCells(InventoryShapes shape, int width, int height, Cell origin,
                                   std::vector<Cell>& cells) {
  cells.clear();
  switch (shape) {
    case InventoryShapes::Rectangle:
      for (int c = 0; c < width; ++c) {
        for (int r = 0; r < height; ++r) cells.push_back({origin.x + c, origin.y + r});
      }
      break;
    case InventoryShapes::LShapeRight:
      for (int r = 0; r < height; ++r) cells.push_back({origin.x, origin.y + r});
      // The foot starts at the bar's last cell; the corner is kept once below.
      for (int c = 0; c < width; ++c) cells.push_back({origin.x + c, origin.y + height - 1});
      break;
    case InventoryShapes::LShapeLeft:
      throw std::logic_error("the LShapeLeft footprint is not implemented");
    default:
      throw std::out_of_range("Shape");
  }
  // Keep the first occurrence of each cell, in order; footprints are a handful of cells.
  auto end = cells.begin();
  // Cells before `end` are the ones kept. Since `end` cannot pass `at`, writing there does not
  // destroy a cell still to be read.
  for (auto at = cells.begin(); at != cells.end(); ++at) {
    if (std::find(cells.begin(), end, *at) == end) *end++ = *at;
  }
  cells.erase(end, cells.end());
}

void InventoryItem::UpdateGridPositionAndSize() {
  // Size goes first, because the position is worked out from the rectangle's size.
  UpdateGridSize();
  UpdateGridPosition();
}

void InventoryItem::UpdateGridSize() {
  if (!rect || !inventory) return;
  const float cell = static_cast<float>(inventory->SquareSize());
  // Rotate has already swapped width and height, so a turned item swaps them back here: the
  // rectangle keeps its unturned size and the rotation does the rest. A 1 x 3 item turned on its
  // side has width 3 and height 1, yet with 25-unit cells its rectangle stays 25 x 75.
  const int across = onSide ? height : width;
  const int down = onSide ? width : height;
  rect->SetSizeDelta({cell * static_cast<float>(across), cell * static_cast<float>(down)});
}

void InventoryItem::UpdateGridPosition() {
  if (!rect || !inventory) return;
  const engine::Vec2 size = rect->sizeDelta();
  // A turned item is drawn rotated, so its rectangle's sides swap on screen.
  const float w = onSide ? size.y : size.x;
  const float h = onSide ? size.x : size.y;
  const float cell = static_cast<float>(inventory->SquareSize());
  const float halfPadding = static_cast<float>(inventory->Padding()) * 0.5f;
  // Places the item's centre; rows go down while y grows up, hence the minus signs. With cells of
  // 25 and padding 15, an unturned 1 x 2 item at cell (2, 1) gets x = 7.5 + 50 + 12.5 = 70 and y =
  // -25 - 7.5 - 25 = -57.5.
  rect->SetAnchoredPosition({halfPadding + static_cast<float>(positionx) * cell + w * 0.5f,
                             -(static_cast<float>(positiony) * cell) - halfPadding - h * 0.5f});
}

void InventoryItem::StartMoveOut(engine::Vec3 slotPosition) {
  // A glide still running would pull towards the old target, so it ends before the new one starts.
  _moveOutTween.Kill();
  _moveOutTween = engine::Tweens::Move(transform(), slotPosition, 0.25f).SetEase(engine::Ease::OutQuad);
}

// Sets the cell without testing bounds or overlaps; the caller must have chosen a fitting one.
void InventoryItem::Move(Cell newPosition) {
  positionx = newPosition.x;
  positiony = newPosition.y;
  UpdateGridPosition();
}

WarriorTier InventoryItem::Tier() const {
  // The tier is the identifier's third piece, so "a_b_epic" is looked up as "Epic". A missing
  // record or piece yields an empty name and ends in the exception below, which callers must
  // expect.
  const std::optional<WarriorTier> tier =
      Parse<WarriorTier>(CapitalisedPiece(m_item ? std::string_view(m_item->id_s) : std::string_view{}, 2));
  if (!tier) throw std::invalid_argument("the item's identifier names no WarriorTier");
  return *tier;
}

::WarriorType InventoryItem::WarriorType() const {
  if (!_warriorType) throw std::invalid_argument("the item's identifier names no WarriorType");
  return *_warriorType;
}

int InventoryItem::PowerStat() const {
  const GameData* data = GameData::Current();
  // _warriorType is filled right after m_item in UpdateProperties, so testing it also guards the
  // use of m_item below.
  if (data == nullptr || !_warriorType) return 0;
  // The stat is cached per data generation: repeated calls cost a comparison, and newly loaded
  // data is picked up at the next call.
  if (_powerStatGeneration != data->Generation()) {
    _powerStat = data->WarriorStatAsInt(m_item->id_s, PowerStatOf(*_warriorType));
    _powerStatGeneration = data->Generation();
  }
  return _powerStat;
}

// --- Holding ---

void InventoryItem::OnBeginDrag(engine::PointerEventData& /*eventData*/) {
  if (!inventory || !inventory->IsEnabled) return;
  // While another item is held, the selection stays with that one, and PickUp then merely
  // refreshes the grid.
  if (!inventory->GrabbingItem()) Select();
  Grab();
}

void InventoryItem::OnEndDrag(engine::PointerEventData& /*eventData*/) {
  // Grab toggles, so without the `grabbed` test the end of a drag whose hold was already cancelled
  // would pick the item up again.
  if (!inventory || !inventory->IsEnabled || !grabbed) return;
  Grab();
}

void InventoryItem::Grab() {
  if (grabbed) {
    Release();
  } else {
    PickUp();
  }
}

void InventoryItem::PickUp() {
  if (!inventory) return;
  if (!inventory->GrabbingItem()) {
    grabbed = true;
    // Kept so that a failed drop can undo turns made during the hold.
    onSideWhenGrabbed = onSide;
    ResetDragState();
    engine::Cursor::SetVisible(true);
    inventory->SetGrabbedItem(this);
    engine::SoundPlayer::PlayEffect(GameSounds::kPickUp);
    // A glide into a side slot would pull the item away from the pointer.
    StopMoveOut();
    StopPunch();
    SetDrawnOnTop(true);
    // Local values are kept, and the item becomes the grid's last child, drawn above the rest; an item
    // taken from a side slot leaves the slot free at once.
    transform()->SetParent(inventory->transform(), false);
    transform()->SetAsLastSibling();
  }
  inventory->RefreshInventory();
}

void InventoryItem::Release() {
  // Measured before AddItem, so that nothing done while joining the grid can shift the cell the
  // player chose.
  const Cell cell = CellUnderItem();
  if (!inventory->CheckInsideBounds(cell.x, cell.y, width, height)) {
    // A successful merge has replaced both items, so nothing of this one may be used afterwards;
    // hence the immediate return here and in the merge below.
    if (_outsideItem && inventory->MergeItems(*this, *_outsideItem, false)) return;
    MoveOut(true);
    engine::SoundPlayer::PlayEffect(GameSounds::kDrop);
    return;
  }
  inventory->AddItem(*this);
  // The last following step may have turned the item after measuring; measure what lands now.
  RecomputeCollision(cell);
  if (collision && !_collisionItems.empty()) {
    InventoryItem* partner = MergeItem();
    if (partner != nullptr && inventory->MergeItems(*this, *partner, true)) return;
    // Reached without a partner or when the merge was refused; in the second case the would-be
    // partner is pushed out with the others.
    PushOutCollisionItems();
  }
  // The cell must be stored before Drop, which positions the item from these fields.
  positionx = cell.x;
  positiony = cell.y;
  Drop(false);
  inventory->RefreshInventory();
  Punch();
  engine::SoundPlayer::PlayEffect(GameSounds::kDrop);
}

// Refreshes the overlap for a cell. When the footprint cannot be built it returns false, and the
// previous flag and list stay in force.
bool InventoryItem::RecomputeCollision(Cell cell) {
  try {
    collision = inventory->CheckCollision(*this, cell.x, cell.y, _collisionScratch);
  } catch (const std::exception&) {
    return false;
  }
  // Effects are cleared when the set of overlapped items changes, not on every call, so items
  // already shaking go on without a restart.
  if (!AreCollectionsEqual(_collisionScratch, _collisionItems)) ClearCollisionItems();
  // Swapping hands the old list's storage to the scratch vector, which CheckCollision clears
  // before its next use.
  _collisionItems.swap(_collisionScratch);
  return true;
}

void InventoryItem::PushOutCollisionItems() {
  // An item under several cells is listed once per cell; it goes out once, in order of first appearance.
  for (size_t i = 0; i < _collisionItems.size(); ++i) {
    const engine::Ref<InventoryItem>& other = _collisionItems[i];
    const auto first = std::find(_collisionItems.begin(), _collisionItems.end(), other);
    // In {A, A, B} the second A finds its first occurrence at index 0, not 1, and is skipped.
    // MoveOut resets the other item's own overlap list, not the one being walked.
    if (other && first == _collisionItems.begin() + static_cast<std::ptrdiff_t>(i)) other->MoveOut(false);
  }
}

// `deselect` is true for the held item leaving the grid. Items it pushes out pass false, so the
// hold and the selection stay with the held one.
void InventoryItem::MoveOut(bool deselect) {
  engine::Log::Info("MoveOut : {}", m_item ? m_item->id_s : std::string{});
  if (!inventory) return;
  if (deselect) {
    if (inventory->GrabbedItem() == this) inventory->SetGrabbedItem(nullptr);
    inventory->SelectItem(nullptr);
  }
  ResetDragState();
  // Ends the swing with the item back at its exact turn before it is moved.
  StopShake();
  grabbed = false;
  SetDrawnOnTop(false);
  engine::Cursor::SetVisible(true);
  inventory->MoveItemOutOfInventory(*this);
}

void InventoryItem::Select() {
  if (inventory) inventory->SelectItem(M_item());
}

void InventoryItem::Drop(bool failed) {
  grabbed = false;
  SetDrawnOnTop(false);
  engine::Cursor::SetVisible(true);
  // Turning back must precede the repositioning below, which depends on the turn and the swapped
  // sides. The stored cell does not follow the pointer during a hold, so a failed drop returns the
  // item to where it was.
  if (failed && onSide != onSideWhenGrabbed) Rotate();
  UpdateGridPositionAndSize();
  ResetDragState();
  if (!inventory) return;
  if (inventory->GrabbedItem() == this) inventory->SetGrabbedItem(nullptr);
  inventory->ClearHighlight();
}

// Ends the hold without moving the item, undoing a turn or clearing the cell colours, which are
// left to the caller.
void InventoryItem::EndHold() {
  grabbed = false;
  SetDrawnOnTop(false);
  engine::Cursor::SetVisible(true);
  ResetDragState();
  if (inventory && inventory->GrabbedItem() == this) inventory->SetGrabbedItem(nullptr);
}

void InventoryItem::CancelHold() {
  if (!grabbed || !inventory) return;
  const auto& members = inventory->items;
  // Picking up does not take the item out of `items`, so membership tells where it came from: a
  // grid item returns to its cell and former turn, one from the side area goes back there.
  if (std::find(members.begin(), members.end(), gameObject()) != members.end()) {
    Drop(true);
  } else {
    MoveOut(true);
  }
}

void InventoryItem::ResetDragState() {
  // Must run before _outsideItem is cleared: the shrinking inside it reaches the side partner
  // through that reference, and the partner would otherwise stay enlarged.
  ClearCollisionItems();
  _outsideItem = nullptr;
  collision = false;
}

void InventoryItem::FollowCursor() {
  if (!grabbed) return;
  if (!inventory || !inventory->IsEnabled) {
    CancelHold();
    return;
  }
  FollowPointer();
  try {
    const Cell cell = CellUnderItem();
    // Built before the bounds test, so a shape without a footprint throws here and skips both
    // branches and the turn key.
    const std::vector<Cell>& cells = CalculateTakenPositions(cell.x, cell.y);
    if (inventory->CheckInsideBounds(cell.x, cell.y, width, height)) {
      FollowInsideGrid(cells, cell);
    } else {
      FollowOutsideGrid();
    }
    // A turn comes after this step's overlap test, so colours and previews show it at the next
    // step; Release measures afresh for the same reason.
    if (engine::Input::GetKeyDown(engine::KeyCode::R)) {
      Rotate();
      engine::SoundPlayer::PlayEffect(GameSounds::kTurn);
    }
  } catch (const std::exception&) {
    // A shape without a footprint: the item follows the pointer, but nothing else happens this frame.
  }
}

void InventoryItem::FollowPointer() {
  engine::RectTransform* canvasRect = canvas ? canvas->rectTransform() : nullptr;
  if (canvasRect == nullptr || !rect) return;
  engine::Vec2 local;
  if (!engine::RectTransform::ScreenPointToLocalPointInRectangle(canvasRect, engine::Input::mousePosition(),
                                                                 local))
    return;
  // Half the size left and up in canvas units, then back in the grid's units: with an unscaled grid the
  // item's centre ends under the pointer.
  const engine::Vec2 size = rect->sizeDelta();
  rect->SetPosition(canvasRect->TransformPoint({local.x - size.x * 0.5f, local.y + size.y * 0.5f, 0}));
  rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vec2{size.x * 0.5f, -size.y * 0.5f});
}

void InventoryItem::FollowInsideGrid(const std::vector<Cell>& cells, Cell cell) {
  collision = inventory->CheckCollision(*this, cell.x, cell.y, _collisionScratch);
  // Free cells: the preview adds this item and takes nothing out.
  if (!collision) {
    inventory->UpdateTotalValuesChange(this, {});
    inventory->SetHighlight(cells, HighlightState::Selected);
    ClearCollisionItems();
    return;
  }
  if (!AreCollectionsEqual(_collisionScratch, _collisionItems)) ClearCollisionItems();
  _collisionItems.swap(_collisionScratch);
  // A merge takes precedence over pushing out: the partner's cells are coloured instead of the
  // item's own, and no overlapped item is set shaking.
  if (InventoryItem* partner = MergeItem()) {
    inventory->SetHighlight(partner->TakenPositions(), HighlightState::Merge);
    partner->MergeEnlarge();
    inventory->UpdateTotalValuesChangeMergeItem(*this);
    return;
  }
  inventory->SetHighlight(cells, HighlightState::Selected);
  for (const engine::Ref<InventoryItem>& other : _collisionItems) {
    // Repeating this every step is harmless, since StartShake ignores an item that already shakes.
    if (other) other->StartShake();
  }
  inventory->UpdateTotalValuesChange(this, _collisionItems);
}

void InventoryItem::FollowOutsideGrid() {
  inventory->SetHighlight({}, HighlightState::Default);
  collision = false;
  ClearCollisionItems();
  InventoryItem* partner = inventory->CheckForOutsideMerge(*this);
  // The old partner shrinks before the new one grows; in the other order, a partner that stays the
  // same would end up small.
  if (_outsideItem) _outsideItem->MergeShrink();
  _outsideItem = partner;
  if (partner != nullptr) partner->MergeEnlarge();
  const engine::Ref<InventoryItem> self(this);
  // Previews the totals without the held item, as nothing goes in; the span points at the local
  // `self`, which lives until the call returns.
  inventory->UpdateTotalValuesChange(nullptr, std::span<const engine::Ref<InventoryItem>>(&self, 1));
}

// Reverses UpdateGridPosition. The item placed at (70, -57.5) with size 25 x 50, cells of 25 and
// padding 15 gives columns 77.5 / 25 = 3.1 and rows 52.5 / 25 = 2.1, which truncate to 3 and 2 and
// return cell (2, 1). Sums between -1 and 1 truncate to 0 and so give -1, outside the grid.
Cell InventoryItem::CellUnder(engine::Vec2 anchoredPosition, engine::Vec2 size, bool onSide, int squareSize,
                              int padding) {
  const float w = onSide ? size.y : size.x;
  const float h = onSide ? size.x : size.y;
  const auto s = static_cast<float>(squareSize);
  const auto p = static_cast<float>(padding);
  const float columns = (anchoredPosition.x - w * 0.5f + s * 0.5f + p * 0.5f) / s;
  const float rows = (-anchoredPosition.y - h * 0.5f + s * 0.5f + p * 0.5f) / s;
  // The conversion truncates toward zero; the one is taken off afterwards.
  return {static_cast<int>(columns) - 1, static_cast<int>(rows) - 1};
}

Cell InventoryItem::CellUnderItem() const {
  if (!rect || !inventory) return {-1, -1};
  return CellUnder(rect->anchoredPosition(), rect->sizeDelta(), onSide, inventory->SquareSize(),
                   inventory->Padding());
}

void InventoryItem::Rotate() {
  // A shake swings about the present turn, so it restarts about the new one.
  const bool shaking = IsShaking();
  if (shaking) StopShake();
  // The flag and the swapped sides must change together, as the size and position code uses the
  // flag to undo the swap. The rectangle's own size stays as it is.
  onSide = !onSide;
  if (rect) rect->SetLocalEulerAngles({0, 0, TurnDegrees()});
  std::swap(width, height);
  if (shaking) StartShake();
}

void InventoryItem::StartShake() {
  if (_shakeTween.IsActive() || !rect) return;
  _shakeTween =
      engine::Tweens::LocalRotate(rect.Get(), {0, 0, TurnDegrees() + kShakeDegrees}, kShakeHalfCycle)
          .SetEase(engine::Ease::InOutSine)
          .SetLoops(-1, engine::LoopType::Yoyo);
}

void InventoryItem::StopShake() {
  if (!_shakeTween.IsActive()) return;
  _shakeTween.Kill(false);
  // Back to the turn the item has, not to no turn at all.
  if (rect) rect->SetLocalEulerAngles({0, 0, TurnDegrees()});
}

void InventoryItem::Punch() {
  // A punch cut short leaves the item partly scaled, so it is reset first and the new one starts
  // from normal size.
  StopPunch();
  _punchTween = engine::Tweens::Scale(transform(), kPunchScale, kPunchHalfTime)
                    .SetEase(engine::Ease::OutQuad)
                    .SetLoops(2, engine::LoopType::Yoyo);
}

void InventoryItem::StopPunch() {
  if (!_punchTween.IsActive()) return;
  _punchTween.Kill(false);
  transform()->SetLocalScale(engine::Vec3::One());
}

void InventoryItem::SetDrawnOnTop(bool onTop) {
  auto* sorting = gameObject()->GetComponent<engine::SortingOverride>();
  if (sorting == nullptr) {
    // An item that was not held before has no override to switch off. The first hold adds one, and
    // later calls merely switch it.
    if (!onTop) return;
    sorting = gameObject()->AddComponent<engine::SortingOverride>();
    sorting->sortingOrder = kHeldSortingOrder;
  }
  sorting->SetEnabled(onTop);
}

void InventoryItem::ClearCollisionItems() {
  // Shrinks this item and, through _outsideItem, its side partner; the overlapped items follow in
  // the loop.
  MergeShrink();
  for (const engine::Ref<InventoryItem>& other : _collisionItems) {
    if (!other) continue;
    other->StopShake();
    other->MergeShrink();
  }
  _collisionItems.clear();
}

// Compares which items occur, not their order or how often each does: {A, A, B} equals {A, B, B},
// but {A, A} differs from {A} by size.
bool InventoryItem::AreCollectionsEqual(std::span<const engine::Ref<InventoryItem>> collection1,
                                        std::span<const engine::Ref<InventoryItem>> collection2) {
  if (collection1.size() != collection2.size()) return false;
  auto holds = [](std::span<const engine::Ref<InventoryItem>> list, const engine::Ref<InventoryItem>& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  };
  return std::all_of(collection1.begin(), collection1.end(),
                     [&](const auto& item) { return holds(collection2, item); }) &&
         std::all_of(collection2.begin(), collection2.end(),
                     [&](const auto& item) { return holds(collection1, item); });
}

Inventory* InventoryItem::Grid() const {
  return inventory.Get();
}

engine::Image* InventoryItem::Picture() const {
  return image.Get();
}

// --- Merging ---

InventoryItem* InventoryItem::MergeItem() const {
  try {
    // Epic is the last tier and has no successor. An identifier without a readable tier makes Tier
    // throw, which counts as no partner.
    if (!m_item || Tier() == WarriorTier::Epic) return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
  for (const engine::Ref<InventoryItem>& other : _collisionItems) {
    // Items match by record number, and the first match in the overlap list wins when several are
    // covered.
    if (other && other->id_i == id_i) return other.Get();
  }
  return nullptr;
}

bool InventoryItem::CanMerge() const {
  return MergeItem() != nullptr;
}

void InventoryItem::MergeEnlarge() {
  // Scales the picture, not the item, so the rectangle used to find cells is unaffected.
  if (image) image->transform()->SetLocalScale({kMergeScale, kMergeScale, kMergeScale});
}

void InventoryItem::MergeShrink() {
  _shrinkChain.clear();
  // Follows the side partners from item to item. Should two items refer to each other, A to B and
  // back to A, the list of visited items ends the walk after B.
  for (InventoryItem* at = this;
       at != nullptr && std::find(_shrinkChain.begin(), _shrinkChain.end(), at) == _shrinkChain.end();
       at = at->_outsideItem.Get()) {
    _shrinkChain.push_back(at);
    // The tween stops before the scale is reset; one still running would overwrite the normal
    // size.
    at->_enlargeTween.Kill(false);
    at->_enlargeTween = {};
    if (at->image) at->image->transform()->SetLocalScale(engine::Vec3::One());
  }
}
