#include "game/inventory/InventoryItem.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/ItemList.h"

namespace {

// Piece `index` of `id` split at "_", with its first letter upper-cased; empty when missing.
std::string CapitalisedPiece(std::string_view id, size_t index) {
  for (size_t i = 0; i < index; ++i) {
    const size_t separator = id.find('_');
    if (separator == std::string_view::npos) return {};
    id.remove_prefix(separator + 1);
  }
  std::string piece(id.substr(0, id.find('_')));
  if (!piece.empty()) piece[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
  return piece;
}

engine::Image* ImageOfFirstChild(const engine::Transform* parent) {
  if (parent == nullptr || parent->childCount() == 0) return nullptr;
  return parent->GetChild(0)->gameObject()->GetComponent<engine::Image>();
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
  UpdateProperties();
  rect = dynamic_cast<engine::RectTransform*>(transform());
  if (engine::GameObject* grid = engine::GameObject::FindWithTag("Inventory")) {
    inventory = grid->GetComponent<Inventory>();
  }
  if (inventory && m_item) {
    for (const engine::Ref<engine::GameObject>& candidate : inventory->representableItems) {
      if (candidate && candidate->CompareTag(m_item->type)) {
        representedItem = engine::Template::Capture(*candidate);
        break;
      }
    }
  }
  UpdateGridPositionAndSize();
}

void InventoryItem::FindParts() {
  canvas = gameObject()->GetComponentInParent<engine::Canvas>();
  image = ImageOfFirstChild(transform());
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
  const std::optional<InventoryShapes> shape = Parse<InventoryShapes>(record->shape);
  if (!shape) {
    // The set-up is abandoned and the item keeps what it had; the data check at start-up reports such
    // records.
    engine::Log::Error("Item record {} names no shape '{}'", record->id_i, record->shape);
    return;
  }
  m_item = *record;
  id_i = record->id_i;
  width = record->width;
  height = record->height;
  Shape = *shape;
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

bool InventoryItem::InitializeItem(std::string_view id_s) {
  const std::optional<int> id = ItemList::GetIntId(id_s);
  if (!id) return false;
  InitializeItem(*id);
  return true;
}

const std::vector<Cell>& InventoryItem::CalculateTakenPositions(int positionX, int positionY) {
  _takenPositions.clear();
  switch (Shape) {
    case InventoryShapes::Rectangle:
      for (int c = 0; c < width; ++c) {
        for (int r = 0; r < height; ++r) _takenPositions.push_back({positionX + c, positionY + r});
      }
      break;
    case InventoryShapes::LShapeRight:
      for (int r = 0; r < height; ++r) _takenPositions.push_back({positionX, positionY + r});
      // The foot starts at the bar's last cell; the corner is kept once below.
      for (int c = 0; c < width; ++c) _takenPositions.push_back({positionX + c, positionY + height - 1});
      break;
    case InventoryShapes::LShapeLeft:
      throw std::logic_error("the LShapeLeft footprint is not implemented");
    default:
      throw std::out_of_range("Shape");
  }
  // Keep the first occurrence of each cell, in order; footprints are a handful of cells.
  auto end = _takenPositions.begin();
  for (auto at = _takenPositions.begin(); at != _takenPositions.end(); ++at) {
    if (std::find(_takenPositions.begin(), end, *at) == end) *end++ = *at;
  }
  _takenPositions.erase(end, _takenPositions.end());
  return _takenPositions;
}

void InventoryItem::UpdateGridPositionAndSize() {
  if (!rect || !inventory) return;
  const float cell = static_cast<float>(inventory->SquareSize());
  const int across = onSide ? height : width;
  const int down = onSide ? width : height;
  rect->SetSizeDelta({cell * static_cast<float>(across), cell * static_cast<float>(down)});
  UpdateGridPosition();
}

void InventoryItem::UpdateGridPosition() {
  if (!rect || !inventory) return;
  const engine::Vec2 size = rect->sizeDelta();
  // A turned item is drawn rotated, so its rectangle's sides swap on screen.
  const float w = onSide ? size.y : size.x;
  const float h = onSide ? size.x : size.y;
  const float cell = static_cast<float>(inventory->SquareSize());
  const float halfPadding = static_cast<float>(inventory->Padding()) * 0.5f;
  rect->SetAnchoredPosition({halfPadding + static_cast<float>(positionx) * cell + w * 0.5f,
                             -(static_cast<float>(positiony) * cell) - halfPadding - h * 0.5f});
}

void InventoryItem::StartMoveOut(engine::Vec3 slotPosition) {
  _moveOutTween.Kill();
  _moveOutTween = engine::Tweens::Move(transform(), slotPosition, 0.25f).SetEase(engine::Ease::OutQuad);
}

void InventoryItem::Move(Cell newPosition) {
  positionx = newPosition.x;
  positiony = newPosition.y;
  UpdateGridPosition();
}

WarriorTier InventoryItem::Tier() const {
  const std::optional<WarriorTier> tier =
      Parse<WarriorTier>(CapitalisedPiece(m_item ? std::string_view(m_item->id_s) : std::string_view{}, 2));
  if (!tier) throw std::invalid_argument("the item's identifier names no WarriorTier");
  return *tier;
}

::WarriorType InventoryItem::WarriorType() const {
  const std::optional<::WarriorType> type = UnitTypeFromId(m_item ? m_item->id_s : std::string{});
  if (!type) throw std::invalid_argument("the item's identifier names no WarriorType");
  return *type;
}
