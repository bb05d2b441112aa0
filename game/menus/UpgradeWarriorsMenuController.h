#pragma once
// The warrior upgrade menu: one cell per warrior of the warriors document, in document order, rebuilt each
// time the panel is enabled so that every visit shows the stored levels.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class UpgradeWarriorsMenuController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "UpgradeWarriorsMenuController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void OnEnable() override;  // rebuilds the cells
  // Rebuilds them again when the documents have been (re)loaded since: a panel open before the game
  // manager has read its data would otherwise stay empty.
  void Update() override;

  // Removes every child of the holder and builds one cell per warrior identifier. An identifier that names
  // no tier is skipped with a warning.
  void LoadWarriorsUpgradeCells();

  engine::Ref<engine::GameObject> warriorsUpgradeCellsGridHolder;
  std::string warriorUpgradeCellPrefab = "Prefabs/UI/WarriorUpgradeCell";  // template resource path
  // The cells' arrangement in the holder: rows of `columns` cells centred under its top edge, `spacing`
  // apart (canvas units).
  int columns = 3;
  engine::Vec2 spacing{12, 12};

 private:
  void ClearCells();
  void Arrange(engine::GameObject& cell, int index) const;

  uint64_t _builtGeneration = 0;  // GameData::Generation() of the documents the cells show
};
