/*
 * Ties game component classes to the text keys under which the engine's registry knows them; a
 * class is matched to its key only by the pairing on its own line.
 */
#include "game/Components.h"

#include "engine/data/ComponentRegistry.h"
#include "game/flow/GameManagerController.h"
#include "game/flow/VantorController.h"
#include "game/foundation/ItemPool.h"
#include "game/foundation/LoadAndSaveGameData.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryItem.h"

void RegisterGameComponents() {
  using engine::ComponentRegistry;
  // The key is the bare class name: the BrindlewoodGames namespace qualifies the type only.
  ComponentRegistry::Register<BrindlewoodGames::LoadAndSaveGameData>("LoadAndSaveGameData");
  ComponentRegistry::Register<BrindlewoodGames::ItemPool>("ItemPool");
  ComponentRegistry::Register<VantorController>("VantorController");
  ComponentRegistry::Register<GameManagerController>("GameManagerController");
  ComponentRegistry::Register<Inventory>("Inventory");
  ComponentRegistry::Register<InventoryItem>("InventoryItem");
}
