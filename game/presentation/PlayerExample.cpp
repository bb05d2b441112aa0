/*
 * Looks the inventory up once by its object's tag, then maps key presses to item ids through a
 * small table.
 */
#include "game/presentation/PlayerExample.h"

#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryItem.h"

void PlayerExample::Start() {
  engine::GameObject* grid = scene().FindWithTag("Inventory");
  inventory = grid != nullptr ? grid->GetComponent<Inventory>() : nullptr;
}

void PlayerExample::Update() {
  using engine::KeyCode;
  static constexpr std::array<std::pair<KeyCode, int>, 3> kKeys{
      {{KeyCode::Alpha1, 0}, {KeyCode::Alpha2, 1}, {KeyCode::Alpha3, 2}}};
  // The reference stays empty when no object has the tag or the tagged one has no Inventory; the
  // keys then do nothing.
  if (!inventory) return;
  for (const auto& [key, id] : kKeys)
    if (engine::Input::GetKeyDown(key)) inventory->AddItem(id);
}
