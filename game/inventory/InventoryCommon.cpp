#include "game/inventory/InventoryCommon.h"

#include "engine/core/StaticResets.h"
#include "engine/input/Cursor.h"
#include "game/inventory/ContextMenu.h"

engine::Ref<ContextMenu> InventoryCommon::contextMenu;
bool InventoryCommon::lockedControls = false;
std::optional<Item> InventoryCommon::highlitedItem;

namespace {

const engine::StaticResets::Registrar kReset{&InventoryCommon::Reset};

}  // namespace

void InventoryCommon::SetControls(bool controlsLocked, bool cursorLocked) {
  lockedControls = controlsLocked;
  engine::Cursor::SetLockState(cursorLocked ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
  engine::Cursor::SetVisible(!cursorLocked);
}

void InventoryCommon::SetHighlitedItem(const Item* item) {
  if (item == nullptr) {
    highlitedItem.reset();
  } else if (!highlitedItem || highlitedItem->id_i != item->id_i || highlitedItem->id_s != item->id_s) {
    highlitedItem = *item;
  }
}

void InventoryCommon::Reset() {
  contextMenu = nullptr;
  lockedControls = false;
  highlitedItem.reset();
}
