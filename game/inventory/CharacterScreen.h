#pragma once
// The character panel: opening it fades its background in and frees the pointer; closing locks it again.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class UIBackground;

class CharacterScreen : public engine::Component {
 public:
  static constexpr const char* kTypeName = "CharacterScreen";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  void Open();
  void Close();
  void ToggleOpen();

  bool IsOpen() const { return isOpen; }
  void SetUiBackground(UIBackground* background);

 private:
  engine::Ref<UIBackground> uiBackground;
  bool isOpen = false;
};
