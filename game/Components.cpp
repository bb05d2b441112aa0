#include "game/Components.h"

#include "engine/data/ComponentRegistry.h"
#include "game/flow/GameManagerController.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryItem.h"

void RegisterGameComponents() {
  engine::ComponentRegistry::Register<GameManagerController>("GameManagerController");
  engine::ComponentRegistry::Register<Inventory>("Inventory");
  engine::ComponentRegistry::Register<InventoryItem>("InventoryItem");
}
