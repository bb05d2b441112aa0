#pragma once
// The menu for one grid item: show its details or drop it into the world. Any press of the primary pointer
// button while the menu is open closes it 0.1 s later, so a control acts only when released within 0.1 s.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

class Inventory;
class InventoryItem;

class ContextMenu : public engine::Component {
 public:
  static constexpr float kHideDelay = 0.1f;

  static constexpr const char* kTypeName = "ContextMenu";

  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  // Registers the menu and binds the two controls.
  void Awake() override;
  void Start() override;
  void Update() override;

  engine::Ref<InventoryItem> item;
  engine::Ref<Inventory> inventory;
  // The menu's two controls; a click runs ShowDetails and Drop.
  engine::Ref<engine::Button> detailsButton;
  engine::Ref<engine::Button> dropButton;

  // Opens the menu for the item at the pointer, kept inside the screen.
  void Show(InventoryItem& inventoryItem);
  // Both do nothing but hide when the item is gone or on its way out.
  void ShowDetails();
  void Drop();
  void Hide();
  engine::Routine HideAfterTime();

 private:
  InventoryItem* LiveItem() const;
};
