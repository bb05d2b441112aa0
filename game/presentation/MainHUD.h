#pragma once
// Loads the item catalogue and opens or closes the character screen on the keys E and I.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CharacterScreen;

class MainHUD : public engine::Component {
 public:
  static constexpr const char* kTypeName = "MainHUD";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;
  void Update() override;

  void SetCharacterScreen(CharacterScreen* screen);

 private:
  engine::Ref<CharacterScreen> characterScreen;
};
