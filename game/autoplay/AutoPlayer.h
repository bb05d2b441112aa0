#pragma once
// The built-in player (--autoplay): plays the game through the same pointer and keys a person uses, fed
// through engine::InputFeed, and never calls the game's rules. It reads what a player would see: which
// screen is up, the side area's items, the grid's free cells, the food and the price of a roll, whether a
// control can be pressed.
//
// Policy, one action at a time, each after a think delay of `thinkSeconds` of game time:
//  - game-over screen: press Collect;
//  - main menu: on the upgrade tab buy, while any is affordable, the cheapest next level of a warrior that
//    stood in the grid at a battle start of the last run, else the cheapest of all (ties: menu order);
//    then back to the battle tab and press Play;
//  - the grid open (preparation, between waves), once the phase's free roll has come:
//      1. merge: drag an item onto an equal one (side onto grid first, then side onto side, then grid onto
//         grid); Epic items never merge;
//      2. place: drag a side item to the first free place in the grid (rows top to bottom, columns left to
//         right), as it lies, or turned with R when only that fits;
//      3. roll while the food covers the roll's price, the roll control is on and a side slot is free;
//      4. press Battle! once the grid holds an item.
// It never wins or loses by itself: the battle plays on its own while it waits. Deterministic for a seed:
// it keeps no random source and reads no wall clock.
//
// It stands above game/flow (like app/), reading the game manager's getters; nothing includes it but the
// component registry and the app.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"
#include "game/inventory/Cell.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class GameManagerController;
class Inventory;
class InventoryItem;

class AutoPlayer : public engine::Component {
 public:
  static constexpr const char* kTypeName = "AutoPlayer";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  // After every Update and tween of the frame, so what it reads is what this frame shows; the input it feeds
  // takes effect at the start of the next frame.
  void LateUpdate() override;

  float thinkSeconds = 0.25f;  // game seconds between one action's end and the next
  int dragFrames = 8;          // frames a drag takes from its pick-up to its target
  // Drags in one grid phase before the player gives up arranging and goes on to roll or battle, so a
  // drag that keeps failing cannot hold the run forever.
  int maxDragsPerPhase = 60;
  std::string playButton = "/Canvas/MainMenu/BattleMenu/PlayButton";
  std::string battleTab = "/Canvas/MainMenu/Tabs/BattleTab";
  std::string upgradeTab = "/Canvas/MainMenu/Tabs/UpgradeTab";
  std::string upgradeMenu = "/Canvas/MainMenu/UpgradeMenu";
  std::string collectButton = "/Canvas/GameOverPopUp/Box/CollectButton";

 private:
  // One hand movement in progress: a click on a control, or a drag of an item to a cell or onto a partner.
  struct Gesture {
    enum class Kind { Click, Drag } kind = Kind::Click;
    engine::Ref<engine::GameObject> target;  // click: the control
    engine::Ref<InventoryItem> item;         // drag: the item carried
    std::optional<Cell> cell;                // drag: where its top-left cell lands, or
    engine::Ref<InventoryItem> partner;      // drag: the equal item it is dropped onto
    bool turned = false;                     // drag to a cell: the turn it must have there
    bool turnPressed = false;
    int stage = 0;  // frames used
    engine::Vec2 start;
  };

  // Chooses and starts this moment's action; false when there is nothing to do yet.
  bool Decide();
  bool DecideInMainMenu(GameManagerController& manager);
  bool DecideInGrid(GameManagerController& manager, Inventory& grid);
  bool StartMerge(Inventory& grid);
  bool StartPlacement(Inventory& grid);
  bool BuyUpgrade(GameManagerController& manager);

  bool Click(engine::GameObject* control);
  bool ClickButton(const engine::Button* button);
  bool ClickPath(const std::string& path);
  std::optional<engine::Vec2> GrabPoint(const InventoryItem& item);
  void StartDrag(InventoryItem& item, std::optional<Cell> cell, bool turned, InventoryItem* partner);

  // One frame of the gesture in progress; clears it when done.
  void StepGesture();
  void StepClick(Gesture& gesture);
  void StepDrag(Gesture& gesture);
  // Where the pointer must be for the held item to stand at its target, from where it stands now.
  std::optional<engine::Vec2> DragTarget(const Gesture& gesture) const;
  bool AtTarget(const Gesture& gesture) const;

  std::optional<Gesture> _gesture;
  std::vector<engine::RaycastResult> _hits;  // GrabPoint's scratch
  float _sinceLastAction = 0;
  int _dragsThisPhase = 0;
  bool _upgradesDone = false;              // this main-menu visit's buying is over
  std::optional<int64_t> _coinsAtLastBuy;  // the balance when the last purchase was pressed
  std::set<std::string> _warriorsFought;   // identifiers in the grid at the battle starts of this run
  std::set<std::string> _lastRunWarriors;
  int _clicks = 0;  // presses and drags made, in the state dump
  int _drags = 0;
};
