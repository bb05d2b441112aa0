/*
 * Enters the game's component types in the engine's registry, one Register call for each type. The
 * call takes nothing but the type, so this list and the includes above it are what a new component
 * has to be added to. RegisterGameComponents must have run before anything looks one of these
 * types up in the registry.
 */
#include "game/Components.h"

#include "engine/data/ComponentRegistry.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/battle/DamageFadeToWhite.h"
#include "game/battle/DropCoinEffectController.h"
#include "game/battle/EnemyAI.h"
#include "game/battle/EnemyController.h"
#include "game/battle/EnemySpawnerController.h"
#include "game/battle/FloatingNumbers.h"
#include "game/battle/HitEffectParticleController.h"
#include "game/battle/ProjectileController.h"
#include "game/battle/WarriorController.h"
#include "game/battle/WarriorsTowerController.h"
#include "game/flow/ChangeWarriorsToUpperTierController.h"
#include "game/flow/GameManagerController.h"
#include "game/flow/VantorController.h"
#include "game/flow/WarriorDeckSlotController.h"
#include "game/flow/WarriorRangeCircles.h"
#include "game/foundation/ItemPool.h"
#include "game/foundation/LoadAndSaveGameData.h"
#include "game/inventory/CharacterScreen.h"
#include "game/inventory/ContextMenu.h"
#include "game/inventory/ContextMenuOpener.h"
#include "game/inventory/FootprintTiles.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryItem.h"
#include "game/menus/BattleMenuController.h"
#include "game/menus/BattleSummary.h"
#include "game/menus/BattleSummaryRow.h"
#include "game/menus/CoinsInGameBarController.h"
#include "game/menus/GameOverPopUpController.h"
#include "game/menus/GameSpeedButton.h"
#include "game/menus/InGameMenuController.h"
#include "game/menus/MainMenuSimpleButtonController.h"
#include "game/menus/MainMenuSimpleController.h"
#include "game/menus/PauseMenuPopUpController.h"
#include "game/menus/SettingsMenuController.h"
#include "game/menus/UpgradeWarriorsMenuController.h"
#include "game/menus/UpperBarInGameController.h"
#include "game/menus/UpperBarMainMenuController.h"
#include "game/menus/WarriorUpgradeCellController.h"
#include "game/menus/WavePreview.h"
#include "game/menus/WavePreviewEntry.h"
#include "game/menus/YourDataPanelController.h"
#include "game/presentation/ButtonPressMover.h"
#include "game/presentation/CanvasLetterbox.h"
#include "game/presentation/DeactivateSelfObject.h"
#include "game/presentation/FPSCounter.h"
#include "game/presentation/FaceMoveDirection.h"
#include "game/presentation/MainHUD.h"
#include "game/presentation/NavMeshSprite.h"
#include "game/presentation/ObjectHorizontalPositionerIn_2D.h"
#include "game/presentation/PaintVertices.h"
#include "game/presentation/PixelInset.h"
#include "game/presentation/PlayerExample.h"
#include "game/presentation/RollingBackground.h"
#include "game/presentation/SortingLayerBaseOnYAxis.h"
#include "game/presentation/TemplateSlot.h"
#include "game/presentation/TextSizer.h"
#include "game/presentation/Tooltip.h"
#include "game/presentation/TooltipRaycaster.h"
#include "game/presentation/UIBackground.h"
#include "game/presentation/WalkBob.h"
#include "game/sandbox/ClickCounter.h"
#include "game/sandbox/Draggable.h"
#include "game/sandbox/UiInput.h"
#include "game/sandbox/Wanderer.h"

void RegisterGameComponents() {
  using engine::ComponentRegistry;
  // Types outside the global namespace are written with their full name: BrindlewoodGames here,
  // Gameplay and NavMesh::Extras further down.
  ComponentRegistry::Register<BrindlewoodGames::LoadAndSaveGameData>();
  ComponentRegistry::Register<BrindlewoodGames::ItemPool>();
  ComponentRegistry::Register<VantorController>();
  // Publishes itself as the current manager in Awake and describes its fields and methods by name
  // through Fields and Methods.
  ComponentRegistry::Register<GameManagerController>();
  // The game manager adds this one at run time: StartGame puts it on each grid item that lacks it,
  // and RemoveDeckSlots destroys it after the wave.
  ComponentRegistry::Register<WarriorDeckSlotController>();
  // Registered in every run, with or without --debug; its Update ignores the key until keyEnabled
  // is set.
  ComponentRegistry::Register<ChangeWarriorsToUpperTierController>();
  ComponentRegistry::Register<Inventory>();
  // The game manager looks for this component on the grid's objects and passes over an object
  // without it when a battle starts.
  ComponentRegistry::Register<InventoryItem>();
  ComponentRegistry::Register<ContextMenu>();
  ComponentRegistry::Register<ContextMenuOpener>();
  ComponentRegistry::Register<FootprintTiles>();
  ComponentRegistry::Register<CharacterScreen>();
  ComponentRegistry::Register<ButtonPressMover>();
  ComponentRegistry::Register<TextSizer>();
  ComponentRegistry::Register<TooltipRaycaster>();
  ComponentRegistry::Register<Tooltip>();
  ComponentRegistry::Register<UIBackground>();
  ComponentRegistry::Register<FPSCounter>();
  ComponentRegistry::Register<MainHUD>();
  ComponentRegistry::Register<PlayerExample>();
  ComponentRegistry::Register<PixelInset>();
  ComponentRegistry::Register<SortingLayerBaseOnYAxis>();
  // The game manager switches this on while a warrior stands at or beyond its marker and off
  // otherwise.
  ComponentRegistry::Register<Gameplay::RollingBackground>();
  ComponentRegistry::Register<ObjectHorizontalPositionerIn_2D>();
  ComponentRegistry::Register<DeactivateSelfObject>();
  ComponentRegistry::Register<PaintVertices>();
  ComponentRegistry::Register<NavMesh::Extras::NavMeshSprite>();
  ComponentRegistry::Register<FaceMoveDirection>();
  ComponentRegistry::Register<WalkBob>();

  // The battle.
  ComponentRegistry::Register<WarriorController>();
  // When the manager clears the field after a wave it finds enemies by the tag "Enemy", not by
  // this type, so an enemy needs both.
  ComponentRegistry::Register<EnemyController>();
  // The manager resets the tower once at a run's start, and clears the "Die" flag of its animator
  // before each battle.
  ComponentRegistry::Register<WarriorsTowerController>();
  ComponentRegistry::Register<ProjectileController>();
  ComponentRegistry::Register<DamageFadeToWhite>();
  // The manager starts the spawner once per run, not once per wave. Its worldNumber and waveNumber
  // also feed the wave preview while a run is on.
  ComponentRegistry::Register<EnemySpawnerController>();
  // The shots' and effects' pieces.
  ComponentRegistry::Register<DropCoinEffectController>();
  ComponentRegistry::Register<HitEffectParticleController>();
  ComponentRegistry::Register<EnemyAI>();

  // The screens around a run.
  ComponentRegistry::Register<InGameMenuController>();
  // Shown at the end of a won run as well as of a lost or surrendered one, since WinGame and
  // EndGame both call it.
  ComponentRegistry::Register<GameOverPopUpController>();
  // Its targetUIElement is what the manager's CoinsTarget hands out; without it there is no
  // target.
  ComponentRegistry::Register<CoinsInGameBarController>();
  ComponentRegistry::Register<BattleMenuController>();
  ComponentRegistry::Register<PauseMenuPopUpController>();
  ComponentRegistry::Register<UpperBarInGameController>();
  ComponentRegistry::Register<UpperBarMainMenuController>();

  // The main menu.
  ComponentRegistry::Register<MainMenuSimpleController>();
  // A type of its own beside MainMenuSimpleController: the similar names are two registrations,
  // not a duplicate.
  ComponentRegistry::Register<MainMenuSimpleButtonController>();
  ComponentRegistry::Register<UpgradeWarriorsMenuController>();
  ComponentRegistry::Register<WarriorUpgradeCellController>();

  // The settings tab.
  ComponentRegistry::Register<SettingsMenuController>();
  // Settings: the "Your data" panel.
  ComponentRegistry::Register<YourDataPanelController>();

  // The battle summary on the game-over screen and the wave preview on the preparation screen.
  ComponentRegistry::Register<TemplateSlot>();
  // BattleSummary and BattleSummaryRow are separate types, as are WavePreview and
  // WavePreviewEntry, so each of the four needs its own call.
  ComponentRegistry::Register<BattleSummary>();
  ComponentRegistry::Register<BattleSummaryRow>();
  // The manager searches for this below the in-game menu's holder, so a preview placed elsewhere
  // is not found and the manager shows none.
  ComponentRegistry::Register<WavePreview>();
  ComponentRegistry::Register<WavePreviewEntry>();
  // The battle HUD: the speed control, the floating numbers, the range circles.
  ComponentRegistry::Register<GameSpeedButton>();
  ComponentRegistry::Register<FloatingNumbers>();
  ComponentRegistry::Register<WarriorRangeCircles>();
  // The game scene's layout in windows of other shapes.
  ComponentRegistry::Register<CanvasLetterbox>();

  // The sandbox scene's pieces.
  ComponentRegistry::Register<ClickCounter>();
  ComponentRegistry::Register<Draggable>();
  ComponentRegistry::Register<UiInput>();
  ComponentRegistry::Register<Wanderer>();

  // The built-in player (--autoplay).
  ComponentRegistry::Register<AutoPlayer>();
}
