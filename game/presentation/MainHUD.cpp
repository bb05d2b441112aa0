/*
 * Item data is loaded once on waking; after that each frame only polls the keyboard and hands a
 * press on to the referenced character screen.
 */
#include "game/presentation/MainHUD.h"

#include "engine/core/FieldVisitor.h"
#include "engine/input/Input.h"
#include "game/inventory/CharacterScreen.h"
#include "game/inventory/ItemList.h"

void MainHUD::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("characterScreen", characterScreen);
}

void MainHUD::SetCharacterScreen(CharacterScreen* screen) {
  characterScreen = screen;
}

void MainHUD::Awake() {
  ItemList::LoadData();
}

void MainHUD::Update() {
  using engine::Input;
  using engine::KeyCode;
  // Both keys share one test, so pressing them in the same frame toggles once.
  if (!Input::GetKeyDown(KeyCode::E) && !Input::GetKeyDown(KeyCode::I)) return;
  if (characterScreen) characterScreen->ToggleOpen();
}
