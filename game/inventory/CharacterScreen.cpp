#include "game/inventory/CharacterScreen.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "game/inventory/InventoryCommon.h"
#include "game/presentation/UIBackground.h"

void CharacterScreen::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("uiBackground", uiBackground);
  visitor.Field("isOpen", isOpen);
}

void CharacterScreen::SetUiBackground(UIBackground* background) {
  uiBackground = background;
}

void CharacterScreen::Start() {
  isOpen = gameObject()->activeSelf();
}

void CharacterScreen::Open() {
  gameObject()->SetActive(true);
  InventoryCommon::SetControls(true, false);
  isOpen = true;
  if (uiBackground) uiBackground->TurnOn();
}

void CharacterScreen::Close() {
  InventoryCommon::SetControls(false, true);
  isOpen = false;
  if (uiBackground) uiBackground->TurnOff();
  gameObject()->SetActive(false);
}

void CharacterScreen::ToggleOpen() {
  if (isOpen) {
    Close();
  } else {
    Open();
  }
}
