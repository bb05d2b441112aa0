/*
 * Switches between the main menu's screens with a cross-fade. ChooseMenuButtonClicked walks the
 * pair list once, fading the chosen screen in and any other active one out, and holds isMenuFading
 * and the touch panel on until a tween's completion reaches EndSwitch. Screens on their way out
 * wait in lastMenuToCloseIndex, which CloseOldestMenu takes from the front.
 */
#include "game/menus/MainMenuSimpleController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticResets.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/menus/MainMenuSimpleButtonController.h"

namespace {

// Awake claims only a null instance, so a pointer surviving a static reset would keep the next
// menu from registering.
const engine::StaticResets::Registrar kReset{[] { MainMenuSimpleController::instance = nullptr; }};

}  // namespace

void MainMenuSimpleController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("blockTouchPanel", blockTouchPanel);
  visitor.Field("menuAndButtonPairList", menuAndButtonPairList);
  visitor.Field("isMenuFading", isMenuFading);
}

void MainMenuSimpleController::Awake() {
  if (instance == nullptr) instance = this;
}

void MainMenuSimpleController::Start() {
  for (MenuAndButtonPair& pair : menuAndButtonPairList) {
    // Each pair follows its own flag, so the scene has to mark exactly one as default for a single
    // screen to be open.
    if (pair.menuObject) pair.menuObject->SetActive(pair.isDefaultActive);
    if (pair.button) pair.button->Activate(pair.isDefaultActive);
  }
}

void MainMenuSimpleController::OnDestroy() {
  // A later controller never took the slot, so its end must not clear the first one's pointer.
  if (instance == this) instance = nullptr;
}

void MainMenuSimpleController::ChooseMenuButtonClicked(MainMenuSimpleButtonController& button) {
  if (isMenuFading || IsOpen(button)) return;
  // Such a tab would close the open screen and open none, leaving a blank main menu.
  if (!IsPaired(button)) {
    engine::Log::Warning("Main menu tab '{}' opens no screen; the press is ignored",
                         button.gameObject()->name);
    return;
  }
  std::vector<engine::Tween> fadeIns;
  bool queuedFadeOut = false;
  for (size_t i = 0; i < menuAndButtonPairList.size(); ++i) {
    MenuAndButtonPair& pair = menuAndButtonPairList[i];
    if (pair.button.Get() == &button) {
      SetBlockTouch(true);
      isMenuFading = true;
      if (pair.menuObject) {
        pair.menuObject->SetActive(true);
        engine::CanvasGroup& group = FadeGroupOf(*pair.menuObject);
        // Starts the fade from invisible, whatever alpha the screen was left with.
        group.alpha = 0;
        fadeIns.push_back(engine::Tweens::Fade(&group, 1, kFadeSeconds));
      }
      button.Activate(true);
    } else if (pair.menuObject && pair.menuObject->activeSelf()) {
      // The tab changes its look at once, but the screen object stays active until its fade ends,
      // or there would be nothing to see fading.
      if (pair.button) pair.button->Activate(false);
      engine::CanvasGroup& group = FadeGroupOf(*pair.menuObject);
      group.alpha = 1;
      // The completion callback carries no index. It relies on fades of equal length ending in the
      // order they were queued, so the front entry is the one to close.
      lastMenuToCloseIndex.push_back(static_cast<int>(i));
      queuedFadeOut = true;
      engine::Tweens::Fade(&group, 0, kFadeSeconds).OnComplete([self = engine::Ref(this)] {
        if (self) self->CloseOldestMenu();
      });
    } else if (pair.button && pair.button->gameObject()->activeSelf()) {
      // Tabs without an active screen are set to their closed look as well, leaving the chosen tab
      // as the one that looks open.
      pair.button->Activate(false);
    }
  }
  // Only a fade-out's end releases a switch; with no screen open before it, nothing would, and the menu
  // would stay blocked for good. The fade-in's end does it then.
  if (queuedFadeOut) return;
  // With no fade in either direction no callback will come, so the switch is released here.
  if (fadeIns.empty()) {
    EndSwitch();
    return;
  }
  fadeIns.back().OnComplete([self = engine::Ref(this)] {
    if (self) self->EndSwitch();
  });
}

bool MainMenuSimpleController::IsPaired(const MainMenuSimpleButtonController& button) const {
  for (const MenuAndButtonPair& pair : menuAndButtonPairList)
    if (pair.button.Get() == &button) return true;
  return false;
}

bool MainMenuSimpleController::IsOpen(const MainMenuSimpleButtonController& button) const {
  // A screen that is fading out still counts as open here; the caller tests isMenuFading first, so
  // that case does not arise.
  for (const MenuAndButtonPair& pair : menuAndButtonPairList)
    if (pair.button.Get() == &button && pair.menuObject && pair.menuObject->activeSelf()) return true;
  return false;
}

void MainMenuSimpleController::CloseOldestMenu() {
  if (!lastMenuToCloseIndex.empty()) {
    const auto index = static_cast<size_t>(lastMenuToCloseIndex.front());
    lastMenuToCloseIndex.erase(lastMenuToCloseIndex.begin());
    // The index was stored when the fade began, so it is checked against the list as it stands
    // now.
    if (index < menuAndButtonPairList.size() && menuAndButtonPairList[index].menuObject)
      menuAndButtonPairList[index].menuObject->SetActive(false);
  }
  // Runs even if the queue was empty or the screen is gone, so the end of a fade-out releases the
  // menu either way.
  EndSwitch();
}

void MainMenuSimpleController::EndSwitch() {
  isMenuFading = false;
  SetBlockTouch(false);
}

void MainMenuSimpleController::SetBlockTouch(bool blocking) {
  if (blockTouchPanel) blockTouchPanel->SetActive(blocking);
}

engine::CanvasGroup& MainMenuSimpleController::FadeGroupOf(engine::GameObject& screen) {
  // A screen without a group would get no fade, so no fade end, and the switch would never finish.
  if (auto* group = screen.GetComponent<engine::CanvasGroup>()) return *group;
  return *screen.AddComponent<engine::CanvasGroup>();
}
