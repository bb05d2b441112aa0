#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"
#include "game/flow/GameManagerController.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryItem.h"
#include "game/menus/GameOverPopUpController.h"
#include "game/menus/MainMenuSimpleButtonController.h"
#include "game/menus/MainMenuSimpleController.h"
#include "game/menus/UpgradeWarriorsMenuController.h"
#include "game/menus/WarriorUpgradeCellController.h"

namespace {

// Frames a drag may go on past its planned length while the item has not reached its target yet.
constexpr int kDragSettleFrames = 10;
// Frames after the press by which the item must be held, or the drag is given up.
constexpr int kPickUpFrames = 4;

bool Shown(const engine::GameObject* object) {
  return object != nullptr && object->activeInHierarchy();
}

// The items waiting beside the grid, in slot order.
std::vector<InventoryItem*> SideItems(const Inventory& grid) {
  std::vector<InventoryItem*> side;
  for (const auto& slot : grid.NonInventoryItemSlots()) {
    if (!slot || slot->childCount() == 0) continue;
    auto* item = slot->GetChild(0)->gameObject()->GetComponent<InventoryItem>();
    if (item != nullptr && item->M_item() != nullptr && item->Grid() != nullptr) side.push_back(item);
  }
  return side;
}

// Items just made or still gliding to their side slots (a roll's, a merge's, pushed out) are not settled
// yet: the hand waits for them rather than start a battle without them.
bool SideAreaSettling(const Inventory& grid) {
  for (const auto& slot : grid.NonInventoryItemSlots()) {
    if (!slot || slot->childCount() == 0) continue;
    const auto* item = slot->GetChild(0)->gameObject()->GetComponent<InventoryItem>();
    if (item != nullptr && (item->Grid() == nullptr || item->IsMovingOut()))
      return true;  // not started yet, or gliding
  }
  return false;
}

bool HasFreeSideSlot(const Inventory& grid) {
  const auto& slots = grid.NonInventoryItemSlots();
  return std::any_of(slots.begin(), slots.end(),
                     [](const auto& slot) { return slot && slot->childCount() == 0; });
}

bool Mergeable(const InventoryItem& a, const InventoryItem& b) {
  if (&a == &b || a.id_i != b.id_i || a.M_item() == nullptr) return false;
  try {
    return a.Tier() != WarriorTier::Epic;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

// The cells a footprint takes; a shape without a footprint counts with its bounding rectangle, as the grid
// counts it.
void Footprint(InventoryShapes shape, int width, int height, Cell origin, std::vector<Cell>& cells) {
  try {
    InventoryItem::FootprintCells(shape, width, height, origin, cells);
  } catch (const std::exception&) {
    cells.clear();
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) cells.push_back({origin.x + x, origin.y + y});
    }
  }
}

// Which of the grid's cells the items in it take, row-major.
class Occupancy {
 public:
  explicit Occupancy(Inventory& grid) : _columns(grid.XSquares()), _rows(grid.YSquares()) {
    _taken.assign(static_cast<size_t>(_columns * _rows), false);
    std::vector<Cell> cells;
    for (InventoryItem* item : grid.InventoryItems()) {
      Footprint(item->Shape, item->width, item->height, {item->positionx, item->positiony}, cells);
      for (const Cell cell : cells) {
        if (Inside(cell)) _taken[Index(cell)] = true;
      }
    }
  }

  bool Fits(InventoryShapes shape, int width, int height, Cell origin, std::vector<Cell>& cells) const {
    Footprint(shape, width, height, origin, cells);
    return std::all_of(cells.begin(), cells.end(),
                       [this](Cell cell) { return Inside(cell) && !_taken[Index(cell)]; });
  }

  // The first place, rows top to bottom, where the footprint fits.
  std::optional<Cell> FirstFit(InventoryShapes shape, int width, int height) const {
    std::vector<Cell> cells;
    for (int y = 0; y + height <= _rows; ++y) {
      for (int x = 0; x + width <= _columns; ++x) {
        if (Fits(shape, width, height, {x, y}, cells)) return Cell{x, y};
      }
    }
    return std::nullopt;
  }

 private:
  bool Inside(Cell cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < _columns && cell.y < _rows; }
  size_t Index(Cell cell) const { return static_cast<size_t>(cell.y * _columns + cell.x); }

  int _columns;
  int _rows;
  std::vector<bool> _taken;
};

}  // namespace

void AutoPlayer::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("thinkSeconds", thinkSeconds);
  visitor.Field("dragFrames", dragFrames);
  visitor.Field("maxDragsPerPhase", maxDragsPerPhase);
  visitor.Field("playButton", playButton);
  visitor.Field("battleTab", battleTab);
  visitor.Field("upgradeTab", upgradeTab);
  visitor.Field("upgradeMenu", upgradeMenu);
  visitor.Field("collectButton", collectButton);
  visitor.Field("clicks", _clicks);
  visitor.Field("drags", _drags);
}

void AutoPlayer::LateUpdate() {
  if (_gesture) {
    StepGesture();
    return;
  }
  _sinceLastAction += engine::Time::deltaTime();
  if (_sinceLastAction < thinkSeconds) return;
  if (Decide()) _sinceLastAction = 0;
}

// --- Choosing ---

bool AutoPlayer::Decide() {
  GameManagerController* manager = GameManagerController::instance;
  if (manager == nullptr || !manager->isDataLoaded || manager->isGamePaused) return false;
  if (manager->gameOverPopUpControllerInst && Shown(manager->gameOverPopUpControllerInst->gameObject())) {
    if (!ClickPath(collectButton)) return false;
    // The run is over: its warriors guide the buying in the main menu.
    _warriorsFought.swap(_lastRunWarriors);
    _warriorsFought.clear();
    _upgradesDone = false;
    _coinsAtLastBuy.reset();
    return true;
  }
  Inventory* grid = manager->Inventory.Get();
  if (grid != nullptr && grid->IsEnabled && Shown(grid->gameObject())) return DecideInGrid(*manager, *grid);
  _dragsThisPhase = 0;
  if (Shown(manager->MainMenuHolder.Get()) && !Shown(manager->InGameMenuHolder.Get()))
    return DecideInMainMenu(*manager);
  return false;
}

bool AutoPlayer::DecideInMainMenu(GameManagerController& manager) {
  const MainMenuSimpleController* tabs = MainMenuSimpleController::instance;
  if (tabs != nullptr && tabs->IsMenuFading()) return false;
  engine::GameObject* upgrades = scene().Find(upgradeMenu);
  if (!_upgradesDone) {
    if (Shown(upgrades) ? BuyUpgrade(manager) : ClickPath(upgradeTab)) return true;
    _upgradesDone = true;  // nothing more to buy, or no upgrade tab in this scene
  }
  if (Shown(upgrades)) return ClickPath(battleTab);
  return ClickPath(playButton);
}

bool AutoPlayer::BuyUpgrade(GameManagerController& manager) {
  const auto* menu = scene().FindObjectOfType<UpgradeWarriorsMenuController>();
  if (menu == nullptr || !menu->warriorsUpgradeCellsGridHolder) return false;
  // A press that bought nothing would be pressed again and again.
  if (_coinsAtLastBuy == manager.CurrentCoins()) return false;
  const WarriorUpgradeCellController* best = nullptr;
  bool bestFought = false;
  for (const auto* cell :
       menu->warriorsUpgradeCellsGridHolder->GetComponentsInChildren<WarriorUpgradeCellController>()) {
    const int64_t price = cell->WarriorUpgradeCoinsCost();
    if (price > manager.CurrentCoins() || !cell->upgradeButtonImage) continue;
    const auto* button = cell->upgradeButtonImage->gameObject()->GetComponent<engine::Button>();
    if (button == nullptr || !button->IsInteractable()) continue;
    const bool fought = _lastRunWarriors.contains(cell->WarriorId());
    const bool better = best == nullptr || (fought && !bestFought) ||
                        (fought == bestFought && price < best->WarriorUpgradeCoinsCost());
    if (better) {
      best = cell;
      bestFought = fought;
    }
  }
  if (best == nullptr || !Click(best->upgradeButtonImage->gameObject())) return false;
  _coinsAtLastBuy = manager.CurrentCoins();
  return true;
}

bool AutoPlayer::DecideInGrid(GameManagerController& manager, Inventory& grid) {
  // The phase's free roll would wipe what a paid one brought, and a battle now would lose it.
  if (manager.IsFreeRollPending() || grid.GrabbingItem() || SideAreaSettling(grid)) return false;
  if (_dragsThisPhase < maxDragsPerPhase && (StartMerge(grid) || StartPlacement(grid))) return true;
  if (manager.rollButton && manager.rollButton->IsInteractable() &&
      manager.CurrentFood() >= manager.RollFoodPrice() && HasFreeSideSlot(grid))
    return ClickButton(manager.rollButton.Get());
  if (manager.battleButton && manager.battleButton->IsInteractable() && grid.HasItems()) {
    for (const InventoryItem* item : grid.InventoryItems())
      if (item->M_item() != nullptr) _warriorsFought.insert(item->M_item()->id_s);
    _dragsThisPhase = 0;
    return ClickButton(manager.battleButton.Get());
  }
  return false;
}

bool AutoPlayer::StartMerge(Inventory& grid) {
  const std::vector<InventoryItem*> side = SideItems(grid);
  const std::vector<InventoryItem*> inGrid = grid.InventoryItems();
  for (InventoryItem* item : side) {
    for (InventoryItem* partner : inGrid) {
      if (!Mergeable(*item, *partner)) continue;
      StartDrag(*item, Cell{partner->positionx, partner->positiony}, partner->OnSide(), nullptr);
      return true;
    }
  }
  for (size_t i = 0; i < side.size(); ++i) {
    for (size_t j = i + 1; j < side.size(); ++j) {
      if (!Mergeable(*side[i], *side[j])) continue;
      StartDrag(*side[i], std::nullopt, side[i]->OnSide(), side[j]);
      return true;
    }
  }
  for (size_t i = 0; i < inGrid.size(); ++i) {
    for (size_t j = i + 1; j < inGrid.size(); ++j) {
      if (!Mergeable(*inGrid[i], *inGrid[j])) continue;
      StartDrag(*inGrid[j], Cell{inGrid[i]->positionx, inGrid[i]->positiony}, inGrid[i]->OnSide(), nullptr);
      return true;
    }
  }
  return false;
}

bool AutoPlayer::StartPlacement(Inventory& grid) {
  const Occupancy occupancy(grid);
  for (InventoryItem* item : SideItems(grid)) {
    if (auto cell = occupancy.FirstFit(item->Shape, item->width, item->height)) {
      StartDrag(*item, *cell, item->OnSide(), nullptr);
      return true;
    }
    // Turned, width and height swap.
    if (auto cell = occupancy.FirstFit(item->Shape, item->height, item->width)) {
      StartDrag(*item, *cell, !item->OnSide(), nullptr);
      return true;
    }
  }
  return false;
}

// --- Acting ---

bool AutoPlayer::ClickPath(const std::string& path) {
  return Click(scene().Find(path));
}

bool AutoPlayer::ClickButton(const engine::Button* button) {
  return button != nullptr && Click(button->gameObject());
}

bool AutoPlayer::Click(engine::GameObject* control) {
  if (!Shown(control)) return false;
  if (const auto* button = control->GetComponent<engine::Button>();
      button != nullptr && !button->IsInteractable())
    return false;
  engine::Log::Info("Autoplay: press {}", control->name);
  Gesture gesture;
  gesture.kind = Gesture::Kind::Click;
  gesture.target = control;
  _gesture = gesture;
  ++_clicks;
  StepGesture();
  return true;
}

// A spot of the item's rectangle where the pointer would press the item itself and not what lies over it
// (a neighbour in the side area, a gap between an L shape's tiles): the centre first, then a grid of
// points across it.
std::optional<engine::Vec2> AutoPlayer::GrabPoint(const InventoryItem& item) {
  const auto* rect = item.rect.Get();
  if (rect == nullptr) return std::nullopt;
  engine::Vec3 corners[4];  // bottom-left, top-left, top-right, bottom-right
  rect->GetWorldCorners(corners);
  constexpr int kAcross = 5;
  for (int i = -1; i < kAcross * kAcross; ++i) {
    const float u = i < 0 ? 0.5f : (0.5f + static_cast<float>(i % kAcross)) / kAcross;
    const float v = i < 0 ? 0.5f : (0.5f + static_cast<float>(i / kAcross)) / kAcross;
    const engine::Vec3 world = corners[0] + (corners[3] - corners[0]) * u + (corners[1] - corners[0]) * v;
    const engine::Vec2 point = engine::ScreenSpace::WorldToScreen(world);
    engine::EventSystem::RaycastAll(scene(), point, _hits);
    if (_hits.empty() || !_hits.front().gameObject) continue;
    for (const engine::Transform* at = _hits.front().gameObject->transform(); at != nullptr;
         at = at->parent()) {
      if (at == item.transform()) return point;
    }
  }
  return std::nullopt;
}

void AutoPlayer::StartDrag(InventoryItem& item, std::optional<Cell> cell, bool turned,
                           InventoryItem* partner) {
  const std::string& id = item.M_item()->id_s;
  if (partner != nullptr) {
    engine::Log::Info("Autoplay: drag {} onto its equal", id);
  } else if (cell) {
    engine::Log::Info("Autoplay: drag {} to cell ({}, {}){}", id, cell->x, cell->y, turned ? " turned" : "");
  }
  Gesture gesture;
  gesture.kind = Gesture::Kind::Drag;
  gesture.item = &item;
  gesture.cell = cell;
  gesture.partner = partner;
  gesture.turned = turned;
  _gesture = gesture;
  ++_drags;
  ++_dragsThisPhase;
  StepGesture();
}

void AutoPlayer::StepGesture() {
  Gesture& gesture = *_gesture;
  if (gesture.kind == Gesture::Kind::Click) {
    StepClick(gesture);
  } else {
    StepDrag(gesture);
  }
}

// Move onto the control, press, release: three frames, as a hand clicks.
void AutoPlayer::StepClick(Gesture& gesture) {
  const int stage = gesture.stage++;
  if (stage == 0) {
    if (!gesture.target) {
      _gesture.reset();
      return;
    }
    engine::InputFeed::MovePointer(engine::ScreenSpace::CentreOnScreen(*gesture.target->transform()));
  } else if (stage == 1) {
    engine::InputFeed::PressPointer(0);
  } else {
    engine::InputFeed::ReleasePointer(0);
    _gesture.reset();
  }
}

// Move onto the item, press, carry it towards its target (turning it with R on the way when it must be),
// and release once it stands there.
void AutoPlayer::StepDrag(Gesture& gesture) {
  const int stage = gesture.stage++;
  if (stage == 0) {
    if (!gesture.item) {
      _gesture.reset();
      return;
    }
    const std::optional<engine::Vec2> grab = GrabPoint(*gesture.item);
    if (!grab) {
      engine::Log::Info("Autoplay: no spot of the item to take it by");
      _gesture.reset();
      return;
    }
    gesture.start = *grab;
    engine::InputFeed::MovePointer(gesture.start);
    return;
  }
  if (stage == 1) {
    engine::InputFeed::PressPointer(0);
    return;
  }
  const bool held = gesture.item && gesture.item->Grabbed();
  const bool partnerGone = !gesture.cell && !gesture.partner;
  if ((!held && stage > kPickUpFrames) || (held && partnerGone) || stage > dragFrames + kDragSettleFrames) {
    engine::Log::Info("Autoplay: the drag did not reach its target");
    engine::InputFeed::ReleasePointer(0);
    _gesture.reset();
    return;
  }
  if (held && gesture.cell && !gesture.turnPressed && gesture.item->OnSide() != gesture.turned) {
    engine::InputFeed::TapKey(engine::KeyCode::R);
    gesture.turnPressed = true;
  }
  const int moves = stage - 1;
  if (held && moves > dragFrames && AtTarget(gesture)) {
    engine::InputFeed::ReleasePointer(0);
    _gesture.reset();
    return;
  }
  if (!held) {
    // Past the drag threshold at once, so the pick-up happens on the next frame.
    engine::InputFeed::MovePointer(gesture.start + engine::Vec2{0, -20});
    return;
  }
  const std::optional<engine::Vec2> target = DragTarget(gesture);
  if (!target) return;
  const engine::Vec2 pointer = engine::Input::mousePosition();
  const float share = 1.0f / static_cast<float>(std::max(1, dragFrames - moves + 1));
  engine::InputFeed::MovePointer(moves >= dragFrames ? *target : engine::Vec2::Lerp(pointer, *target, share));
}

std::optional<engine::Vec2> AutoPlayer::DragTarget(const Gesture& gesture) const {
  InventoryItem& item = *gesture.item;
  const engine::Vec3 pointerWorld = engine::ScreenSpace::ScreenToWorld(engine::Input::mousePosition());
  if (gesture.partner) {
    const engine::Vec3 offset = engine::ScreenSpace::WorldCentre(*gesture.partner->transform()) -
                                engine::ScreenSpace::WorldCentre(*item.transform());
    return engine::ScreenSpace::WorldToScreen(pointerWorld + offset);
  }
  Inventory* grid = item.Grid();
  if (grid == nullptr || !item.rect || item.transform()->parent() == nullptr) return std::nullopt;
  // The held item's rectangle centre, in the grid's units, for its top-left cell to be the target: the
  // middle of the span the grid rounds to that cell.
  const engine::Vec2 size = item.rect->sizeDelta();
  const float across = item.OnSide() ? size.y : size.x;
  const float down = item.OnSide() ? size.x : size.y;
  const auto square = static_cast<float>(grid->SquareSize());
  const float halfPadding = static_cast<float>(grid->Padding()) * 0.5f;
  const engine::Vec2 wanted{static_cast<float>(gesture.cell->x + 1) * square - halfPadding + across * 0.5f,
                            -(static_cast<float>(gesture.cell->y + 1) * square - halfPadding + down * 0.5f)};
  // The item follows the pointer by a fixed offset, so the pointer moves by the item's move in world units.
  const engine::Vec2 move = wanted - item.rect->anchoredPosition();
  const engine::Transform& space = *item.transform()->parent();
  const engine::Vec3 origin = space.TransformPoint({0, 0, 0});
  const engine::Vec3 worldMove =
      (space.TransformPoint({move.x, 0, 0}) - origin) + (space.TransformPoint({0, move.y, 0}) - origin);
  return engine::ScreenSpace::WorldToScreen(pointerWorld + worldMove);
}

bool AutoPlayer::AtTarget(const Gesture& gesture) const {
  const InventoryItem& item = *gesture.item;
  if (gesture.cell) return item.OnSide() == gesture.turned && item.CellUnderItem() == *gesture.cell;
  return item.OutsideItem() == gesture.partner.Get();
}
