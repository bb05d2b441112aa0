/*
 * Swaps a tab's two look objects and passes its presses to the main menu. Clicked changes no look
 * itself: the menu decides whether to switch and then calls Activate on the tabs, so an ignored
 * press leaves them as they were. With no menu instance, a press does nothing.
 */
#include "game/menus/MainMenuSimpleButtonController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodVisitor.h"
#include "game/menus/MainMenuSimpleController.h"

void MainMenuSimpleButtonController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("activeObject", activeObject);
  visitor.Field("inactiveObject", inactiveObject);
}

void MainMenuSimpleButtonController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("Clicked", &MainMenuSimpleButtonController::Clicked);
}

void MainMenuSimpleButtonController::Activate(bool isActive) {
  if (activeObject) activeObject->SetActive(isActive);
  if (inactiveObject) inactiveObject->SetActive(!isActive);
}

void MainMenuSimpleButtonController::Clicked() {
  if (MainMenuSimpleController* menu = MainMenuSimpleController::instance)
    menu->ChooseMenuButtonClicked(*this);
}
