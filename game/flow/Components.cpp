#include "game/Components.h"

#include "engine/data/ComponentRegistry.h"
#include "game/flow/GameManagerController.h"
#include "game/flow/VantorController.h"
#include "game/foundation/ItemPool.h"
#include "game/foundation/LoadAndSaveGameData.h"
#include "game/inventory/CharacterScreen.h"
#include "game/inventory/ContextMenu.h"
#include "game/inventory/ContextMenuOpener.h"
#include "game/inventory/FootprintTiles.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryItem.h"
#include "game/presentation/ButtonPressMover.h"
#include "game/presentation/DeactivateSelfObject.h"
#include "game/presentation/FPSCounter.h"
#include "game/presentation/MainHUD.h"
#include "game/presentation/NavMeshSprite.h"
#include "game/presentation/ObjectHorizontalPositionerIn_2D.h"
#include "game/presentation/PaintVertices.h"
#include "game/presentation/PixelInset.h"
#include "game/presentation/PlayerExample.h"
#include "game/presentation/RollingBackground.h"
#include "game/presentation/SortingLayerBaseOnYAxis.h"
#include "game/presentation/TextSizer.h"
#include "game/presentation/Tooltip.h"
#include "game/presentation/TooltipRaycaster.h"
#include "game/presentation/UIBackground.h"
#include "game/sandbox/ClickCounter.h"
#include "game/sandbox/Draggable.h"
#include "game/sandbox/UiInput.h"
#include "game/sandbox/Wanderer.h"

void RegisterGameComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<BrindlewoodGames::LoadAndSaveGameData>("LoadAndSaveGameData");
  ComponentRegistry::Register<BrindlewoodGames::ItemPool>("ItemPool");
  ComponentRegistry::Register<VantorController>("VantorController");
  ComponentRegistry::Register<GameManagerController>("GameManagerController");
  ComponentRegistry::Register<Inventory>("Inventory");
  ComponentRegistry::Register<InventoryItem>("InventoryItem");
  ComponentRegistry::Register<ContextMenu>("ContextMenu");
  ComponentRegistry::Register<ContextMenuOpener>("ContextMenuOpener");
  ComponentRegistry::Register<FootprintTiles>("FootprintTiles");
  ComponentRegistry::Register<CharacterScreen>("CharacterScreen");
  ComponentRegistry::Register<ButtonPressMover>("ButtonPressMover");
  ComponentRegistry::Register<TextSizer>("TextSizer");
  ComponentRegistry::Register<TooltipRaycaster>("TooltipRaycaster");
  ComponentRegistry::Register<Tooltip>("Tooltip");
  ComponentRegistry::Register<UIBackground>("UIBackground");
  ComponentRegistry::Register<FPSCounter>("FPSCounter");
  ComponentRegistry::Register<MainHUD>("MainHUD");
  ComponentRegistry::Register<PlayerExample>("PlayerExample");
  ComponentRegistry::Register<PixelInset>("PixelInset");
  ComponentRegistry::Register<SortingLayerBaseOnYAxis>("SortingLayerBaseOnYAxis");
  ComponentRegistry::Register<Gameplay::RollingBackground>("RollingBackground");
  ComponentRegistry::Register<ObjectHorizontalPositionerIn_2D>("ObjectHorizontalPositionerIn_2D");
  ComponentRegistry::Register<DeactivateSelfObject>("DeactivateSelfObject");
  ComponentRegistry::Register<PaintVertices>("PaintVertices");
  ComponentRegistry::Register<NavMesh::Extras::NavMeshSprite>("NavMeshSprite");

  // Operations that controls in scenes may call ("/Canvas/Grid Inventory.AutoSort").
  ComponentRegistry::RegisterAction("GameManagerController", "OnRollClicked",
                                    &GameManagerController::OnRollClicked);
  ComponentRegistry::RegisterAction("GameManagerController", "ShowInventory",
                                    &GameManagerController::ShowInventory);
  ComponentRegistry::RegisterAction("Inventory", "AutoSort", &Inventory::AutoSort);
  ComponentRegistry::RegisterAction("CharacterScreen", "ToggleOpen", &CharacterScreen::ToggleOpen);
  ComponentRegistry::RegisterAction("DeactivateSelfObject", "deactivateMe",
                                    &DeactivateSelfObject::deactivateMe);
  // The sandbox scene's pieces.
  ComponentRegistry::Register<ClickCounter>("ClickCounter");
  ComponentRegistry::Register<Draggable>("Draggable");
  ComponentRegistry::Register<UiInput>("UiInput");
  ComponentRegistry::Register<Wanderer>("Wanderer");
}
