/*
 * Shows or hides the character panel and keeps the controls, the background and an open flag in
 * step with it. Opening rebuilds both labels from the inventory, so later grid changes appear only
 * after another ShowArmy call. The inventory, the labels and the background are each optional, and
 * a missing one just skips its part.
 */
#include "game/inventory/CharacterScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodVisitor.h"
#include "engine/ui/Text.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryCommon.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/ItemStats.h"
#include "game/presentation/UIBackground.h"

void CharacterScreen::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("uiBackground", uiBackground);
  visitor.Field("isOpen", isOpen);
  visitor.Field("inventory", inventory);
  visitor.Field("totalsText", totalsText);
  visitor.Field("itemsText", itemsText);
}

void CharacterScreen::SetUiBackground(UIBackground* background) {
  uiBackground = background;
}

// Takes the flag from the scene: a panel that starts active counts as open, so the first toggle
// closes it.
void CharacterScreen::Start() {
  isOpen = gameObject()->activeSelf();
}

void CharacterScreen::Open() {
  gameObject()->SetActive(true);
  InventoryCommon::SetControls(true, false);
  isOpen = true;
  if (uiBackground) uiBackground->TurnOn();
  ShowArmy();
}

void CharacterScreen::ShowArmy() {
  if (!inventory) return;
  if (totalsText) {
    totalsText->text = fmt::format("Damage {}    Health {}    Shield {}", inventory->TotalDamage(),
                                   inventory->TotalHealth(), inventory->TotalShield());
  }
  if (!itemsText) return;
  // One line per kind, in the order the kinds were first placed, so that a full backpack still fits the
  // panel (there are 15 kinds, but 30 cells).
  std::vector<std::pair<const Item*, int>> kinds;
  // Items are grouped by id, not by record address, and the first record met stands for its group.
  // Ids 4, 7, 4 give two entries: 4 with count 2, then 7 with count 1.
  for (const InventoryItem* item : inventory->InventoryItems()) {
    const Item* record = item->M_item();
    if (record == nullptr) continue;
    const auto same = std::find_if(kinds.begin(), kinds.end(),
                                   [&](const auto& kind) { return kind.first->id_i == record->id_i; });
    if (same == kinds.end()) {
      kinds.emplace_back(record, 1);
    } else {
      ++same->second;
    }
  }
  std::string lines;
  for (const auto& [record, count] : kinds) {
    const ItemStats stats = ItemStats::Of(*record);
    // The line break goes before every line but the first, so none trails. The stat is that of one
    // item, not multiplied by the count, which is shown only from 2 up: "name x2: label 10 (level
    // 3)".
    lines += fmt::format("{}{}{}: {} {} (level {})", lines.empty() ? "" : "\n", stats.name,
                         count > 1 ? fmt::format(" x{}", count) : "", stats.statLabel, stats.levelValue,
                         stats.level);
  }
  itemsText->text = lines.empty() ? "The backpack is empty." : lines;
}

void CharacterScreen::Close() {
  InventoryCommon::SetControls(false, true);
  isOpen = false;
  if (uiBackground) uiBackground->TurnOff();
  gameObject()->SetActive(false);
}

void CharacterScreen::ToggleOpen() {
  // Decides by the flag, not by the object's active state, so code that shows or hides the panel
  // should go through Open and Close to keep the two equal.
  if (isOpen) {
    Close();
  } else {
    Open();
  }
}

// Scene controls find the method by this string, so it must stay equal to the name they store.
void CharacterScreen::Methods(engine::MethodVisitor& visitor) {
  visitor.Method("ToggleOpen", &CharacterScreen::ToggleOpen);
}
