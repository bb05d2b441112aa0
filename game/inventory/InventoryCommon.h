#pragma once
// State shared by the grid's user interface: the registered context menu, the controls lock and the
// catalogue record under the pointer.
#include <optional>

#include "engine/core/Object.h"
#include "game/inventory/Item.h"

class ContextMenu;

class InventoryCommon {
 public:
  InventoryCommon() = delete;

  // Defined in InventoryCommon.cpp beside their reset, so whatever touches them links that reset.
  static engine::Ref<ContextMenu> contextMenu;
  static bool lockedControls;
  // The pointer lock last asked for by SetControls; the system pointer itself stays free and visible.
  static bool cursorLocked;
  // The record of the grid item under the pointer; written by the tooltip raycaster, read by the tooltip.
  static std::optional<Item> highlitedItem;

  // Locks or frees the controls and records the pointer lock asked for, leaving the pointer free and shown.
  static void SetControls(bool controlsLocked, bool cursorLocked);
  // Publishes the record under the pointer; copies it only when it names another record, so a pointer
  // resting on an item costs nothing per frame.
  static void SetHighlitedItem(const Item* item);
  // Back to the start-up state (a new scene, a test).
  static void Reset();
};
