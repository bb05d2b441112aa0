/*
 * Fills a holder with a grid of cells, one for each usable warrior key in the game data. Both
 * enabling the panel and a changed data generation lead to LoadWarriorsUpgradeCells, which empties
 * the holder, instantiates the cells, places each with Arrange and then lets the cell's own
 * controller fill itself in.
 */
#include "game/menus/UpgradeWarriorsMenuController.h"

#include <memory>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameData.h"
#include "game/menus/WarriorUpgradeCellController.h"

void UpgradeWarriorsMenuController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("warriorsUpgradeCellsGridHolder", warriorsUpgradeCellsGridHolder);
  visitor.Field("warriorUpgradeCellPrefab", warriorUpgradeCellPrefab);
  visitor.Field("columns", columns, 1, 16);
  visitor.Field("spacing", spacing);
}

void UpgradeWarriorsMenuController::OnEnable() {
  LoadWarriorsUpgradeCells();
}

void UpgradeWarriorsMenuController::Update() {
  const GameData* data = GameData::Current();
  if (data != nullptr && data->Generation() != _builtGeneration) LoadWarriorsUpgradeCells();
}

void UpgradeWarriorsMenuController::LoadWarriorsUpgradeCells() {
  const GameData* data = GameData::Current();
  // Recorded before the checks that can return early, so a missing holder or template is reported
  // once per load and not by Update on every frame.
  if (data != nullptr) _builtGeneration = data->Generation();
  if (!warriorsUpgradeCellsGridHolder) {
    engine::Log::Warning("UpgradeWarriorsMenuController: warriorsUpgradeCellsGridHolder is not set");
    return;
  }
  ClearCells();
  if (data == nullptr) return;
  const std::shared_ptr<const engine::Template> cellTemplate =
      engine::Resources::LoadTemplate(warriorUpgradeCellPrefab);
  if (!cellTemplate) {
    engine::Log::Warning("UpgradeWarriorsMenuController: no cell template at {}", warriorUpgradeCellPrefab);
    return;
  }
  int index = 0;
  for (const std::string& id : data->warriorsData.Keys()) {
    // Tested before anything is instantiated, so a skipped key leaves no gap in the grid: index
    // advances only for cells that are built.
    if (!WarriorUpgradeCellController::TierOf(id)) {
      engine::Log::Warning("Upgrade menu skips \"{}\": its third \"_\" piece names no tier", id);
      continue;
    }
    engine::GameObject* cell =
        engine::Instantiate(*cellTemplate, warriorsUpgradeCellsGridHolder->transform());
    if (cell == nullptr) return;  // Instantiate has said why
    auto* controller = cell->GetComponent<WarriorUpgradeCellController>();
    if (controller == nullptr) {
      engine::Log::Warning("UpgradeWarriorsMenuController: {} has no WarriorUpgradeCellController",
                           warriorUpgradeCellPrefab);
      scene().DestroyImmediate(cell);
      return;
    }
    Arrange(*cell, index++);
    controller->SetWarriorData(id);
  }
}

// Removes whatever the holder contains, including children placed there by other means. The list
// is copied because destroying children must not disturb the loop.
void UpgradeWarriorsMenuController::ClearCells() {
  // At once rather than at the end of the frame, so the old cells are never drawn under the new ones.
  const std::vector<engine::Transform*> children = warriorsUpgradeCellsGridHolder->transform()->children();
  for (engine::Transform* child : children) scene().DestroyImmediate(child->gameObject());
}

void UpgradeWarriorsMenuController::Arrange(engine::GameObject& cell, int index) const {
  auto* rect = dynamic_cast<engine::RectTransform*>(cell.transform());
  if (rect == nullptr) return;
  const engine::Vec2 size = rect->sizeDelta();
  // Cells fill each row from the left, and columns must not be zero. With 3 columns, index 5 is
  // column 2 of row 1.
  const int column = index % columns;
  const int row = index / columns;
  // Offset from the middle in whole cell steps: -1, 0, 1 for 3 columns and -0.5, 0.5 for 2. A
  // part-filled last row keeps these positions and is not centred again.
  const float centreOffset = (static_cast<float>(column) - static_cast<float>(columns - 1) / 2.0f);
  rect->SetAnchorMin({0.5f, 1});
  rect->SetAnchorMax({0.5f, 1});
  rect->SetPivot({0.5f, 1});
  rect->SetAnchoredPosition(
      {centreOffset * (size.x + spacing.x), -static_cast<float>(row) * (size.y + spacing.y)});
}
