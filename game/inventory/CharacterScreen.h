#pragma once
// The character panel: opening it fades its background in, frees the controls and shows the army the grid
// holds (the damage, health and shield totals and every grid item's stat); closing locks the controls again.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class Inventory;
class UIBackground;

class CharacterScreen : public engine::Component {
 public:
  static constexpr const char* kTypeName = "CharacterScreen";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;  // what controls in scenes call
  void Start() override;

  void Open();
  void Close();
  void ToggleOpen();

  bool IsOpen() const { return isOpen; }
  void SetUiBackground(UIBackground* background);

  engine::Ref<Inventory> inventory;      // whose items are shown
  engine::Ref<engine::Text> totalsText;  // the three totals
  engine::Ref<engine::Text> itemsText;   // one line per grid item

  // Rewrites both labels from the grid; Open does it, so the panel shows the grid as it is now.
  void ShowArmy();

 private:
  engine::Ref<UIBackground> uiBackground;
  bool isOpen = false;
};
