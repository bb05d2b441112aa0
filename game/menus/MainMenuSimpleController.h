#pragma once
// The main menu's screens, one tab each, exactly one screen open outside a switch. A tab press cross-fades
// from the open screen to the chosen one in 0.5 s; while that runs a full-screen panel swallows touches and
// further presses are ignored.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/menus/MenuAndButtonPair.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine
class MainMenuSimpleButtonController;

class MainMenuSimpleController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "MainMenuSimpleController";
  static constexpr float kFadeSeconds = 0.5f;

  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;      // the first controller created becomes `instance`
  void Start() override;      // opens the default screen and shows every tab's look
  void OnDestroy() override;  // clears `instance` when it is this one

  // Switches to the screen of `button`: ignored during a switch, for the tab of the open screen, and (with a
  // warning) for a tab that no pair names.
  void ChooseMenuButtonClicked(MainMenuSimpleButtonController& button);
  bool IsMenuFading() const { return isMenuFading; }

  engine::Ref<engine::GameObject> blockTouchPanel;
  static inline MainMenuSimpleController* instance = nullptr;  // cleared when its object goes away
  std::vector<MenuAndButtonPair> menuAndButtonPairList;        // in tab order

 private:
  bool IsPaired(const MainMenuSimpleButtonController& button) const;
  bool IsOpen(const MainMenuSimpleButtonController& button) const;
  // The closing step at the end of a fade-out: the oldest queued screen goes off and the switch ends.
  void CloseOldestMenu();
  void EndSwitch();
  void SetBlockTouch(bool blocking);
  static engine::CanvasGroup& FadeGroupOf(engine::GameObject& screen);

  std::vector<int> lastMenuToCloseIndex;  // pair indexes whose screens are fading out, oldest first
  bool isMenuFading = false;
};
