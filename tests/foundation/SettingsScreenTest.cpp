// The settings tab: each control changes its setting, puts it to work and stores it at once, so a second
// store opened on the same file (the next launch, or the one after a crash) reads it back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/EngineComponents.h"
#include "engine/analytics/JsonLinesAnalytics.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Components.h"
#include "game/foundation/GameSettings.h"
#include "game/foundation/GlobalVars.h"
#include "game/foundation/UiPalette.h"
#include "game/menus/SettingsMenuController.h"
#include "game/presentation/TextSizer.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TempDirectory.h"

using namespace BrindlewoodGames;
using engine::SettingsStore;

namespace {

// Gives each test its own store on a file in a temporary directory, made the current one, and a
// canvas to put the screen under. Tests either open the screen and press its controls or call
// GameSettings directly, then look at GlobalVars, the engine's settings and the store.
class SettingsScreenTest : public testing_support::SceneFixture {
 protected:
  // The component types are registered and the store made current before a test can call
  // OpenScreen, which builds the screen from a prefab.
  SettingsScreenTest() : store(folder.Path()) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    SettingsStore::SetCurrent(&store);
    canvas = Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  // The store is a member and is destroyed right after this body, so the current pointer is
  // cleared while the store still exists.
  ~SettingsScreenTest() override { SettingsStore::SetCurrent(nullptr); }

  // Returns null when the prefab is missing or has no controller, so callers check the result with
  // ASSERT_NE. The check in here is an EXPECT because the ASSERT macros return without a value and
  // do not compile in a function that returns one.
  SettingsMenuController* OpenScreen() {
    auto loaded = engine::Resources::LoadTemplate("Prefabs/UI/SettingsScreen");
    EXPECT_NE(loaded, nullptr);
    engine::GameObject* screen = loaded ? engine::Instantiate(*loaded, canvas->transform()) : nullptr;
    return screen ? screen->GetComponent<SettingsMenuController>() : nullptr;
  }

  // The settings as the next launch finds them: a second store on the same file, read while this one is
  // still open (as after a kill), and a fresh GlobalVars loading from it.
  void LoadAsNextLaunch() {
    SettingsStore nextLaunch(folder.Path());
    // Values left in GlobalVars by the last click would hide a setting that was not written, so
    // they are reset before the load.
    GlobalVars::RestoreInitialValues();
    SettingsStore::SetCurrent(&nextLaunch);
    GlobalVars::LoadGameData();
    GameSettings::Apply();
    // The two switches are asked for while nextLaunch is current and kept in fields, because by
    // the time a test looks at them the first store is current again.
    analyticsOnAtNextLaunch = GameSettings::IsAnalyticsFileOn();
    damageNumbersAtNextLaunch = GameSettings::IsSwitchOn(GameSettings::kDamageNumbersKey);
    // nextLaunch is a local and ends with this function, so the current pointer must leave it
    // first. GlobalVars and the engine keep the loaded values, and a later click steps on from
    // those.
    SettingsStore::SetCurrent(&store);
  }

  // Declared before store, which is opened on its path. Members are destroyed in reverse order, so
  // the store goes before its directory.
  testing_support::TempDirectory folder;
  SettingsStore store;
  engine::GameObject* canvas = nullptr;
  // Both flags start as true, so a test that expects a switch to be off passes only if
  // LoadAsNextLaunch really read it as off.
  bool analyticsOnAtNextLaunch = true;
  bool damageNumbersAtNextLaunch = true;
};

// The store is filled before the screen opens and no control is pressed, so the labels, the time
// scale, the UI scale and the font must all come from opening it. A stored 80 shows as Large and
// gives a UI scale of 80/65, about 1.23.
TEST_F(SettingsScreenTest, OpensWithoutWarningsShowingAndApplyingTheStoredSettings) {
  store.SetFloat("gameSpeedTimeScale", 2);
  store.SetString("languageChoosed", "German");
  store.SetInt("screenScalePercentSaved", 80);
  store.SetInt(GameSettings::kAnalyticsFileKey, 0);
  SettingsMenuController* menu = OpenScreen();
  ASSERT_NE(menu, nullptr);
  StepFrames(2);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  EXPECT_EQ(menu->gameSpeedText->text, "2\u00D7");
  EXPECT_EQ(menu->languageText->text, "German");
  EXPECT_EQ(menu->screenScaleText->text, "Large");
  EXPECT_EQ(menu->analyticsText->text, "Off");
  EXPECT_EQ(engine::Time::timeScale(), 2);
  EXPECT_FLOAT_EQ(engine::Canvas::uiScale(), 80.0f / 65.0f);
  EXPECT_EQ(engine::Text::fontOverride(), "Fonts/SlavicFont");
}

// The rows run in order on one screen and build on each other: the first speed click goes from 1
// to 2 and the second from 2 to 3, and the text size goes to 115 and then 130 percent. Moving a
// row among those for the same setting changes what it must expect.
TEST_F(SettingsScreenTest, EachControlStoresItsChangeAtOnceAndTheNextLaunchReadsItBack) {
  SettingsMenuController* menu = OpenScreen();
  ASSERT_NE(menu, nullptr);
  StepFrames(1);
  struct Case {
    // Pointers to members let a row name a button and its label without a screen at hand; the loop
    // applies them to menu.
    engine::Ref<engine::Button> SettingsMenuController::*control;
    const char* shown;
    // A function rather than a value, because it must look at the state after the load, not at the
    // time the table is built.
    std::function<bool()> readBack;  // after LoadAsNextLaunch
    engine::Ref<engine::Text> SettingsMenuController::*label;
  };
  const Case cases[] = {
      {&SettingsMenuController::gameSpeedNextButton, "2\u00D7",
       [] { return GlobalVars::gameSpeedTimeScale == 2 && engine::Time::timeScale() == 2; },
       &SettingsMenuController::gameSpeedText},
      {&SettingsMenuController::gameSpeedNextButton, "3\u00D7",
       [] { return GlobalVars::gameSpeedTimeScale == 3 && engine::Time::timeScale() == 3; },
       &SettingsMenuController::gameSpeedText},
      {&SettingsMenuController::languageNextButton, "Russian",
       [] {
         // The load must also mark a language as chosen, besides restoring which one it is and its
         // font.
         return GlobalVars::isLanguageChoosed && GlobalVars::languageChoosed == LanguagesAvailable::Russian &&
                engine::Text::fontOverride() == "Fonts/SlavicFont";
       },
       &SettingsMenuController::languageText},
      {&SettingsMenuController::screenScalePreviousButton, "Small",
       [] { return GlobalVars::screenScalePercent == 50 && engine::Canvas::uiScale() == 50.0f / 65.0f; },
       &SettingsMenuController::screenScaleText},
      {&SettingsMenuController::analyticsNextButton, "Off", [this] { return !analyticsOnAtNextLaunch; },
       &SettingsMenuController::analyticsText},
      {&SettingsMenuController::damageNumbersPreviousButton, "Off",
       [this] { return !damageNumbersAtNextLaunch; }, &SettingsMenuController::damageNumbersText},
      {&SettingsMenuController::paletteNextButton, "Colour-blind",
       [] {
         // The palette reaches two places, the colours of UiPalette and the variant folder that
         // sprites are taken from, and both must follow the stored choice.
         return UiPalette::Current() == ColorPalette::ColorBlindSafe &&
                engine::Resources::SpriteVariant() == "Palettes/ColorBlindSafe";
       },
       &SettingsMenuController::paletteText},
      {&SettingsMenuController::textSizeNextButton, "115 %",
       [] { return std::abs(engine::Text::sizeScale() - 1.15f) < 1e-6f; },
       &SettingsMenuController::textSizeText},
      {&SettingsMenuController::textSizeNextButton, "130 %",
       [] { return std::abs(engine::Text::sizeScale() - 1.3f) < 1e-6f; },
       &SettingsMenuController::textSizeText},
  };
  // The press goes through the button's onClick event, so the link from button to controller is
  // tested too. StepsWrapAtBothEnds calls the handlers directly.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    (menu->*c.control)->onClick.Invoke();
    // Read before LoadAsNextLaunch, so the label shows the effect of the click and not of a load.
    EXPECT_EQ((menu->*c.label)->text, c.shown);
    LoadAsNextLaunch();
    EXPECT_TRUE(c.readBack());
  }
  // What was changed first is still there after the later changes.
  EXPECT_EQ(GlobalVars::gameSpeedTimeScale, 3);
  // These values come from the load after the last row, so a later write that lost earlier keys
  // would show up here.
  EXPECT_EQ(GlobalVars::languageChoosed, LanguagesAvailable::Russian);
  EXPECT_EQ(UiPalette::Current(), ColorPalette::ColorBlindSafe);
}

// Speed, language and screen scale go round: back from speed 1 is 3, and forward from 3 is 1. The
// sound volume differs and stops at its ends.
TEST_F(SettingsScreenTest, StepsWrapAtBothEnds) {
  SettingsMenuController* menu = OpenScreen();
  ASSERT_NE(menu, nullptr);
  menu->PreviousGameSpeedClicked();
  EXPECT_EQ(GlobalVars::gameSpeedTimeScale, 3);
  menu->NextGameSpeedClicked();
  EXPECT_EQ(GlobalVars::gameSpeedTimeScale, 1);
  menu->PreviousLanguageClicked();
  EXPECT_EQ(GlobalVars::languageChoosed, LanguagesAvailable::ChineseTraditional);
  EXPECT_EQ(menu->languageText->text, "Chinese Traditional");
  menu->NextLanguageClicked();
  EXPECT_EQ(GlobalVars::languageChoosed, LanguagesAvailable::English);
  // The first step goes from 65 to 80, the largest size, and the second wraps to 50.
  menu->NextScreenScaleClicked();
  menu->NextScreenScaleClicked();
  EXPECT_EQ(GlobalVars::screenScalePercent, 50);
  // Two presses bring a switch back to where it began, and with nothing stored the analytics file
  // is on.
  menu->AnalyticsSwitchClicked();
  menu->AnalyticsSwitchClicked();
  EXPECT_TRUE(GameSettings::IsAnalyticsFileOn());
}

// The screen is not opened here, so the correction must happen in loading and applying. A stored
// 70 becomes 65, which is 5 away, rather than 80, which is 10 away; 7 becomes speed 3, and a speed
// that is not a number becomes 1.
TEST_F(SettingsScreenTest, StoredValuesOutOfRangeAreBroughtToTheNearestOfferedOne) {
  struct Case {
    float speed;
    int percent;
    float appliedSpeed;
    int appliedPercent;
  };
  const Case cases[] = {
      {std::numeric_limits<float>::quiet_NaN(), 200, 1, 80},
      {0, 0, 1, 50},
      {7, -5, 3, 50},
      {2.4f, 70, 2, 65},
  };
  for (const Case& c : cases) {
    // The percent names the row, since it differs in all four while one speed is not a number.
    SCOPED_TRACE(c.percent);
    store.SetFloat("gameSpeedTimeScale", c.speed);
    store.SetInt("screenScalePercentSaved", c.percent);
    LoadAsNextLaunch();
    EXPECT_EQ(GlobalVars::gameSpeedTimeScale, c.appliedSpeed);
    EXPECT_EQ(engine::Time::timeScale(), c.appliedSpeed);
    EXPECT_EQ(GlobalVars::screenScalePercent, c.appliedPercent);
  }
}

// Compares two elements before and after the change: a square that must grow, and a small one
// fixed to the canvas's top-right that must stay in place. Growth alone would also be met by a
// layout that runs off the screen.
TEST_F(SettingsScreenTest, TheScreenScaleEnlargesTheUiAndKeepsTheLayoutOnTheScreen) {
  engine::GameObject* square = Create("Square", canvas);
  auto* rect = square->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({100, 100});
  auto* corner = Create("Corner", canvas)->AddComponent<engine::RectTransform>();
  // The three setters share one signature, so they can be looped over as pointers to members and
  // given the same point.
  for (auto set : {&engine::RectTransform::SetAnchorMin, &engine::RectTransform::SetAnchorMax,
                   &engine::RectTransform::SetPivot}) {
    (corner->*set)({1, 1});  // the canvas's top-right
  }
  corner->SetSizeDelta({10, 10});
  // Index 2 is the top-right corner and index 0 lies on the left side, so the difference of their
  // x is the width.
  auto measure = [&] {
    engine::Vec3 square4[4], corner4[4];
    rect->GetWorldCorners(square4);
    corner->GetWorldCorners(corner4);
    return std::pair{square4[2].x - square4[0].x, corner4[2]};
  };
  // Taken at 65 percent, the size that counts as scale 1, which is why the expected growth is
  // 80/65. No frame is stepped before the second measurement, so the corners must follow the new
  // scale at once.
  const auto [normalWidth, normalCorner] = measure();
  GameSettings::SetScreenScalePercent(80);
  const auto [largeWidth, largeCorner] = measure();
  EXPECT_NEAR(largeWidth / normalWidth, 80.0f / 65.0f, 1e-4f);
  // Anchored to the edge, it stays at the edge of the screen.
  EXPECT_NEAR(largeCorner.x, normalCorner.x, 1e-3f);
  EXPECT_NEAR(largeCorner.y, normalCorner.y, 1e-3f);
  EXPECT_EQ(store.GetInt("screenScalePercentSaved"), 80);
}

TEST_F(SettingsScreenTest, TheChosenLanguagesFontIsUsedForEveryLabelUntilALanguageWithoutOne) {
  auto font = [](const char* path) { return engine::Resources::LoadFont(path, 24); };
  // Makes sure the font really loads; otherwise the comparisons below could match two failed
  // loads.
  ASSERT_TRUE(font("Fonts/IranianSansRegular"));
  const engine::Text* ownFont = nullptr;
  const engine::Text* noFont = nullptr;
  {
    // Two kinds of label: one names its own font, the other leaves the field as made and falls
    // back to kDefaultFont when no override is set.
    engine::GameObject* object = Create("Bold", canvas);
    object->AddComponent<engine::RectTransform>();
    auto* text = object->AddComponent<engine::Text>();
    text->font = "Fonts/DefaultFontBold";
    ownFont = text;
    engine::GameObject* plain = Create("Plain", canvas);
    plain->AddComponent<engine::RectTransform>();
    noFont = plain->AddComponent<engine::Text>();
  }
  GameSettings::SetLanguage(LanguagesAvailable::Persian);
  for (const engine::Text* label : {ownFont, noFont}) {
    EXPECT_EQ(engine::Text::ResolveFont(label->font, 24), font("Fonts/IranianSansRegular"));
  }
  GameSettings::SetLanguage(LanguagesAvailable::ChineseSimplified);
  // A second language with a font replaces the first override without passing through English.
  EXPECT_EQ(engine::Text::ResolveFont(ownFont->font, 24), font("Fonts/ChinaFont"));

  // English has no row: every label is back on the font it was made with.
  GameSettings::SetLanguage(LanguagesAvailable::English);
  EXPECT_EQ(engine::Text::ResolveFont(ownFont->font, 24), font("Fonts/DefaultFontBold"));
  EXPECT_EQ(engine::Text::ResolveFont(noFont->font, 24), font(engine::Text::kDefaultFont));
  EXPECT_EQ(store.GetString("languageChoosed"), "English");

  // A font file that is missing leaves the labels on their own fonts.
  engine::Text::SetFontOverride("Fonts/NoSuchFont");
  EXPECT_EQ(engine::Text::ResolveFont(ownFont->font, 24), font("Fonts/DefaultFontBold"));
}

// The rows run in order on one player, each starting from the volume and mute left by the one
// before. Volume and mute are separate settings: a step while muted still changes the stored
// volume, and unmuting brings that volume back.
TEST_F(SettingsScreenTest, TheSoundRowsReachThePlayerAndTheStoreAtOnce) {
  engine::RecordingAudio output;
  engine::SoundPlayer player(&output, &store);
  // The player is a local, so the current pointer is cleared again at the end of the test, before
  // the player is destroyed. It is set before the screen opens, so the sound rows have a player to
  // show.
  engine::SoundPlayer::SetCurrent(&player);
  SettingsMenuController* menu = OpenScreen();
  ASSERT_NE(menu, nullptr);
  StepFrames(1);
  EXPECT_EQ(menu->soundVolumeText->text, "80 %");
  struct Case {
    void (SettingsMenuController::*press)();
    const char* volumeShown;
    float volume;
    bool muted;
  };
  const Case cases[] = {
      {&SettingsMenuController::NextSoundVolumeClicked, "90 %", 0.9f, false},
      {&SettingsMenuController::NextSoundVolumeClicked, "100 %", 1.0f, false},
      {&SettingsMenuController::NextSoundVolumeClicked, "100 %", 1.0f, false},  // stops at full volume
      {&SettingsMenuController::SoundMutedSwitchClicked, "100 %", 1.0f, true},
      {&SettingsMenuController::PreviousSoundVolumeClicked, "90 %", 0.9f, true},  // muted, still set
      {&SettingsMenuController::SoundMutedSwitchClicked, "90 %", 0.9f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volumeShown);
    (menu->*c.press)();
    EXPECT_EQ(menu->soundVolumeText->text, c.volumeShown);
    EXPECT_EQ(menu->soundMutedText->text, c.muted ? "On" : "Off");
    // While muted the output is at 0, though the label and the stored volume keep their number.
    EXPECT_NEAR(output.PlayingVolume(), c.muted ? 0 : c.volume, 1e-6f) << "applied to the voices sounding";
    // Built with no output, since it is only asked what it read from the store.
    const engine::SoundPlayer nextLaunch(nullptr, &store);
    EXPECT_NEAR(nextLaunch.Volume(), c.volume, 1e-6f);
    EXPECT_EQ(nextLaunch.IsMuted(), c.muted);
  }
  // Nine steps take 90 percent to 0, so the last three check that the volume stops there and does
  // not wrap to 100.
  for (int i = 0; i < 12; ++i) menu->PreviousSoundVolumeClicked();
  EXPECT_EQ(menu->soundVolumeText->text, "0 %");
  // The last row left mute off, so the zero volume has to be what keeps the sound from playing.
  EXPECT_FALSE(player.Play("Sounds/Roll")) << "silence plays nothing";
  engine::SoundPlayer::SetCurrent(nullptr);
}

// Measures the label and the panel that TextSizer fits to it at the normal size, then expects both
// widths to grow with the chosen percent.
TEST_F(SettingsScreenTest, TheTextSizeEnlargesEveryLabelAndTheSizersRefit) {
  engine::GameObject* panel = Create("Panel", canvas);
  panel->AddComponent<engine::RectTransform>();
  engine::GameObject* label = Create("Label", panel);
  label->AddComponent<engine::RectTransform>();
  auto* text = label->AddComponent<engine::Text>();
  text->text = "Damage numbers";
  text->fontSize = 40;
  auto* sizer = panel->AddComponent<TextSizer>();
  sizer->Text = text;
  sizer->ControlAxes = TextSizer::Mode::Horizontal;
  // The panel must have been fitted once before its width can serve as the base for the ratios.
  StepFrames(2);
  const float width = text->preferredWidth();
  const float panelWidth = panel->GetComponent<engine::RectTransform>()->sizeDelta().x;
  for (const int percent : GameSettings::kTextSizePercents) {
    SCOPED_TRACE(percent);
    GameSettings::SetTextSizePercent(percent);
    // Gives the sizer a frame to refit the panel to the new label width.
    StepFrames(1);
    const float scale = static_cast<float>(percent) / 100;
    // The tolerance is on the ratio, so at 130 percent a label between 1.25 and 1.35 times its
    // first width passes.
    EXPECT_NEAR(text->preferredWidth() / width, scale, 0.05f);
    EXPECT_NEAR(panel->GetComponent<engine::RectTransform>()->sizeDelta().x / panelWidth, scale, 0.05f);
    EXPECT_EQ(store.GetInt(GameSettings::kTextSizeKey), percent);
  }
  // A hand-edited value is read as the nearest offered one.
  store.SetInt(GameSettings::kTextSizeKey, 500);
  LoadAsNextLaunch();
  EXPECT_EQ(GameSettings::TextSizePercent(), 130);
  EXPECT_FLOAT_EQ(engine::Text::sizeScale(), 1.3f);
}

// A missing file gives 0, because the stream fails to open and the first getline ends the loop. A
// last line without a line break is still counted.
int LineCount(const std::filesystem::path& file) {
  std::ifstream in(file);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// The switch is handed over as a callback on this store, and the test flips it around one
// analytics object that is initialized once, while the switch is off.
TEST_F(SettingsScreenTest, WithTheAnalyticsFileSwitchedOffNothingIsWritten) {
  testing_support::TempDirectory dataDirectory;
  engine::JsonLinesAnalytics analytics(dataDirectory.Path(),
                                       [this] { return GameSettings::IsAnalyticsFileOn(store); });
  const std::filesystem::path file = dataDirectory / "analytics.jsonl";
  GameSettings::SetAnalyticsFileOn(false);
  analytics.Initialize();
  analytics.MissionStarted(1, {{"missionName", "Battle Started"}});
  EXPECT_FALSE(std::filesystem::exists(file)) << "not even created";

  GameSettings::SetAnalyticsFileOn(true);
  analytics.MissionCompleted({{"missionName", "Battle Started"}});
  // One line and not two: the mission start sent while the switch was off was dropped, not held
  // back until it came on.
  EXPECT_EQ(LineCount(file), 1);
  GameSettings::SetAnalyticsFileOn(false);  // applies to the open file at once
  analytics.MissionFailed({{"missionName", "Battle Started"}});
  EXPECT_EQ(LineCount(file), 1);
  // The fallback is 1, so reading 0 proves that the key was stored.
  EXPECT_EQ(store.GetInt(GameSettings::kAnalyticsFileKey, 1), 0);
}

}  // namespace
