// The main menu's tabs: which screen is open, the cross-fade between two, and the presses it ignores.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/MainMenuSimpleButtonController.h"
#include "game/menus/MainMenuSimpleController.h"
#include "tests/support/SceneFixture.h"

namespace {

// The half second takes 30 frames, which leaves 10 to spare.
constexpr int kSwitchFrames = 40;  // 0.5 s at 60 frames a second, and some to spare

class MainMenuTest : public testing_support::SceneFixture {
 protected:
  struct Tab {
    engine::GameObject* screen = nullptr;
    MainMenuSimpleButtonController* button = nullptr;
  };

  // Builds three screens with a tab each, and the pairs that join them, before the first frame
  // runs. The controller opens its default screen at start-up, so the list has to be complete by
  // then.
  MainMenuTest() {
    engine::GameObject* root = Create("MainMenu");
    root->AddComponent<engine::RectTransform>();
    block = Create("BlockTouch", root);
    block->SetActive(false);
    menu = root->AddComponent<MainMenuSimpleController>();
    menu->blockTouchPanel = block;
    for (size_t i = 0; i < tabs.size(); ++i) {
      const std::string name = "Screen" + std::to_string(i);
      tabs[i].screen = Create(name.c_str(), root);
      // The last screen has no group of its own: the switch must still fade and finish.
      if (i + 1 < tabs.size()) tabs[i].screen->AddComponent<engine::CanvasGroup>();
      tabs[i].button = MakeTab(("Tab" + std::to_string(i)).c_str(), root);
      // The third value is the default flag, set for screen 0 alone.
      menu->menuAndButtonPairList.push_back({tabs[i].screen, tabs[i].button, i == 0});
    }
    unpaired = MakeTab("Unpaired", root);
  }

  MainMenuSimpleButtonController* MakeTab(const char* name, engine::GameObject* parent) {
    engine::GameObject* object = Create(name, parent);
    auto* tab = object->AddComponent<MainMenuSimpleButtonController>();
    tab->activeObject = Create("Active", object);
    tab->inactiveObject = Create("Inactive", object);
    return tab;
  }

  bool Open(int i) const { return tabs[i].screen->activeSelf(); }
  // A screen without a group counts as fully shown, as nothing dims it. The group is looked up on
  // each call, so one added later would be seen.
  float Alpha(int i) const {
    auto* group = tabs[i].screen->GetComponent<engine::CanvasGroup>();
    return group ? group->alpha : 1;
  }
  // Both halves are checked, so a tab showing both looks, or neither, counts as neither active nor
  // inactive.
  static bool LooksActive(const MainMenuSimpleButtonController& tab) {
    return tab.activeObject->activeSelf() && !tab.inactiveObject->activeSelf();
  }
  static bool LooksInactive(const MainMenuSimpleButtonController& tab) {
    return !tab.activeObject->activeSelf() && tab.inactiveObject->activeSelf();
  }
  // True when the menu stops fading within the allowed frames. It also serves after an ignored
  // press, where no fade is running.
  bool Switched() {
    return StepUntil([&] { return !menu->IsMenuFading(); }, kSwitchFrames);
  }
  // The one open screen, or -1 when none or several are.
  int OpenScreen() const {
    int open = -1;
    for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
      if (!Open(i)) continue;
      // A second open screen gives -1, so the middle of a fade, with both screens on, cannot pass
      // for a finished switch.
      if (open != -1) return -1;
      open = i;
    }
    return open;
  }

  MainMenuSimpleController* menu = nullptr;
  engine::GameObject* block = nullptr;
  std::array<Tab, 3> tabs;
  MainMenuSimpleButtonController* unpaired = nullptr;
};

TEST_F(MainMenuTest, StartOpensTheDefaultScreen) {
  StepFrames(1);
  EXPECT_EQ(MainMenuSimpleController::instance, menu);
  EXPECT_EQ(OpenScreen(), 0);
  EXPECT_TRUE(LooksActive(*tabs[0].button));
  EXPECT_TRUE(LooksInactive(*tabs[1].button));
  EXPECT_TRUE(LooksInactive(*tabs[2].button));
}

TEST_F(MainMenuTest, TabCrossFadesToItsScreen) {
  StepFrames(1);
  tabs[1].button->Clicked();
  // No frame has run since the press: the touch block, the incoming screen at alpha 0 and the new
  // tab looks must all be in place at once. Waiting a frame would leave room for a second press.
  EXPECT_TRUE(menu->IsMenuFading());
  EXPECT_TRUE(block->activeSelf());
  EXPECT_TRUE(Open(0));
  EXPECT_TRUE(Open(1));
  EXPECT_FLOAT_EQ(Alpha(1), 0);
  EXPECT_TRUE(LooksActive(*tabs[1].button));
  EXPECT_TRUE(LooksInactive(*tabs[0].button));

  // 15 of the 30 frames is halfway. The wide range around 0.5 does not tie the test to one easing
  // curve, while the sum of 1 still proves that the two fades mirror each other.
  StepFrames(15);  // a quarter of a second: both fades under way, in step
  EXPECT_GT(Alpha(1), 0.2f);
  EXPECT_LT(Alpha(1), 0.8f);
  EXPECT_NEAR(Alpha(0) + Alpha(1), 1, 0.01f);
  EXPECT_TRUE(menu->IsMenuFading());

  ASSERT_TRUE(Switched());
  EXPECT_EQ(OpenScreen(), 1);
  EXPECT_FLOAT_EQ(Alpha(1), 1);
  EXPECT_FALSE(block->activeSelf());
  EXPECT_TRUE(LooksActive(*tabs[1].button));
  EXPECT_TRUE(LooksInactive(*tabs[0].button));
  EXPECT_TRUE(LooksInactive(*tabs[2].button));

  // And on to the screen without a group of its own.
  tabs[2].button->Clicked();
  ASSERT_TRUE(Switched());
  EXPECT_EQ(OpenScreen(), 2);
  EXPECT_FLOAT_EQ(Alpha(2), 1);
}

TEST_F(MainMenuTest, IgnoredPresses) {
  // openAfter is the index of the screen expected to be open and also of the tab expected to look
  // active.
  struct Case {
    const char* name;
    std::function<void()> press;
    int openAfter;
    int warnings;
  };
  const Case cases[] = {
      {"the open screen's tab", [this] { tabs[0].button->Clicked(); }, 0, 0},
      {"a press during a switch",
       [this] {
         // The second press comes 10 frames into the fade to screen 1. It must be dropped, neither
         // redirecting the fade nor being queued, so screen 1 is open at the end.
         tabs[1].button->Clicked();
         StepFrames(10);
         tabs[2].button->Clicked();
       },
       1, 0},
      {"a tab in no pair", [this] { unpaired->Clicked(); }, 0, 1},
  };
  // The cases share one menu, and the second leaves screen 1 open, so each round first restores
  // screens, tab looks and alphas by hand.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to the first screen, fully shown.
    for (size_t i = 0; i < tabs.size(); ++i) {
      tabs[i].screen->SetActive(i == 0);
      tabs[i].button->Activate(i == 0);
      if (auto* group = tabs[i].screen->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
    }
    // Clearing the log here keeps warnings from an earlier case out of this count; the unpaired
    // tab is the one expected to warn.
    log.Clear();
    StepFrames(1);
    c.press();
    ASSERT_TRUE(Switched());
    EXPECT_EQ(OpenScreen(), c.openAfter);
    EXPECT_FALSE(block->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(c.openAfter), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings);
    EXPECT_TRUE(LooksActive(*tabs[c.openAfter].button));
  }
}

TEST_F(MainMenuTest, SwitchWithNoScreenOpenStillEnds) {
  // Must come before the first frame, since start-up reads the flag then.
  menu->menuAndButtonPairList.front().isDefaultActive = false;
  StepFrames(1);
  // -1 could also mean several open screens, so the next line checks that the former default is
  // closed.
  ASSERT_EQ(OpenScreen(), -1);
  EXPECT_FALSE(Open(0));

  // There is nothing to fade out here. If the end of the switch hung on the outgoing screen, the
  // touch block would stay up and the menu would be stuck.
  tabs[1].button->Clicked();
  EXPECT_TRUE(block->activeSelf());
  ASSERT_TRUE(Switched());
  EXPECT_FALSE(block->activeSelf());
  EXPECT_EQ(OpenScreen(), 1);
  EXPECT_FLOAT_EQ(Alpha(1), 1);

  // The menu answers again.
  tabs[0].button->Clicked();
  ASSERT_TRUE(Switched());
  EXPECT_EQ(OpenScreen(), 0);
}

TEST_F(MainMenuTest, HiddenTabIsLeftAlone) {
  StepFrames(1);
  tabs[2].button->gameObject()->SetActive(false);
  // A switch to screen 1 would normally turn this tab to its inactive look. The check at the end
  // works on a hidden tab because it reads each object's own active flag, not its parent's.
  tabs[2].button->Activate(true);  // a look the switch must not touch
  tabs[1].button->Clicked();
  ASSERT_TRUE(Switched());
  EXPECT_TRUE(LooksActive(*tabs[2].button));
}

TEST_F(MainMenuTest, FirstControllerStaysTheInstance) {
  engine::GameObject* second = Create("SecondMenu");
  second->AddComponent<MainMenuSimpleController>();
  EXPECT_EQ(MainMenuSimpleController::instance, menu);
  // Destroying the first controller clears the instance; the second does not move up into its
  // place. The menu pointer is dead after this line.
  scene().DestroyImmediate(menu->gameObject());
  EXPECT_EQ(MainMenuSimpleController::instance, nullptr);
}

}  // namespace
