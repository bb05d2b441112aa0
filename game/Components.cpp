#include "game/Components.h"

#include "engine/data/ComponentRegistry.h"
#include "game/flow/VantorController.h"
#include "game/foundation/ItemPool.h"
#include "game/foundation/LoadAndSaveGameData.h"

void RegisterGameComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<BrindlewoodGames::LoadAndSaveGameData>("LoadAndSaveGameData");
  ComponentRegistry::Register<BrindlewoodGames::ItemPool>("ItemPool");
  ComponentRegistry::Register<VantorController>("VantorController");
}
