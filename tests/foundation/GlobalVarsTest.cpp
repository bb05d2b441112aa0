/*
 * Exercises the static game settings and their storage: loading, saving, wiping, and the lookup
 * tables for scenes, fonts and enumeration names. The settings live in static fields of
 * GlobalVars, so the fixture restores their start values around each test and supplies a store in
 * a temporary folder. A load reads the store only while one is due; saving or restoring the start
 * values makes it due again. Tests that must prove a value came from storage therefore go through
 * Relaunch(), which discards the values in memory first.
 */
#include "game/foundation/GlobalVars.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/data/SettingsStore.h"
#include "engine/data/StoredInt64.h"
#include "tests/support/TempDirectory.h"

using namespace BrindlewoodGames;
using engine::SettingsStore;

namespace {

class GlobalVarsTest : public ::testing::Test {
 protected:
  // The statics outlive a test, so they are reset here as well as in the destructor, whatever ran
  // earlier in the same process.
  GlobalVarsTest() : store(std::make_unique<SettingsStore>(folder.Path())) {
    GlobalVars::RestoreInitialValues();
    SettingsStore::SetCurrent(store.get());
  }
  ~GlobalVarsTest() override {
    SettingsStore::SetCurrent(nullptr);
    GlobalVars::RestoreInitialValues();
  }
  // A new launch: the file reopened and the settings back to their start values.
  void Relaunch() {
    // The current pointer is cleared before the store is destroyed so that it never dangles, and
    // the old store is gone before a new one opens the same folder.
    SettingsStore::SetCurrent(nullptr);
    store.reset();
    store = std::make_unique<SettingsStore>(folder.Path());
    SettingsStore::SetCurrent(store.get());
    // Without this reset the old values would still be in memory, and a load that read nothing
    // would pass unnoticed.
    GlobalVars::RestoreInitialValues();
  }
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : store->Entries()) keys.push_back(entry.key);
    return keys;
  }

  // Declared before the store, which is built from its path and must be destroyed first.
  testing_support::TempDirectory folder;
  std::unique_ptr<SettingsStore> store;
};

TEST_F(GlobalVarsTest, EmptyStoreLoadsInitialValuesOnceUntilTheNextSave) {
  EXPECT_TRUE(GlobalVars::LoadGameData());
  EXPECT_TRUE(GlobalVars::localSaveLoaded);
  EXPECT_FALSE(GlobalVars::isLanguageChoosed);
  EXPECT_EQ(GlobalVars::languageChoosed, LanguagesAvailable::English);
  EXPECT_EQ(GlobalVars::qualitySettings, QualitySettingsModes::Ultra);
  EXPECT_EQ(GlobalVars::AntialiasingSettings, AntialiasingSettingsModes::X2);
  EXPECT_EQ(GlobalVars::screenScalePercent, 65);
  EXPECT_FLOAT_EQ(GlobalVars::gameSpeedTimeScale, 1.0f);

  // The store is changed behind the settings' back. The second load returns true without reading
  // it, so the quality stays Ultra instead of turning Low.
  store->SetString("qualitySettings", "Low");
  EXPECT_TRUE(GlobalVars::LoadGameData());  // no load due: the store is not read
  EXPECT_EQ(GlobalVars::qualitySettings, QualitySettingsModes::Ultra);
  GlobalVars::SaveGameData();
  EXPECT_TRUE(GlobalVars::doWeNeedToMakeALoad);
}

TEST_F(GlobalVarsTest, SaveWritesTheStoredFormatsAndRoundTripsAcrossALaunch) {
  // These settings differ from the start values, so finding them again after the relaunch can only
  // come from the store.
  GlobalVars::isPrivacyAccepted = true;
  GlobalVars::isLanguageChoosed = true;
  GlobalVars::languageChoosed = LanguagesAvailable::ChineseSimplified;
  GlobalVars::qualitySettings = QualitySettingsModes::Low;
  GlobalVars::AntialiasingSettings = AntialiasingSettingsModes::X8;
  GlobalVars::screenScalePercent = 80;
  GlobalVars::gameSpeedTimeScale = 1.5f;
  GlobalVars::SaveGameData();

  // The fallback of -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(store->GetInt("isPrivacyAccepted", -1), 1);
  EXPECT_EQ(store->GetString("languageChoosed"), "ChineseSimplified");
  EXPECT_EQ(store->GetString("qualitySettings"), "Low");  // the name, not the number
  EXPECT_EQ(store->GetString("antialiasingSettings"), "X8");
  EXPECT_EQ(store->GetInt("screenScalePercentSaved"), 80);
  EXPECT_FLOAT_EQ(store->GetFloat("gameSpeedTimeScale"), 1.5f);

  Relaunch();
  GlobalVars::LoadGameData();
  EXPECT_TRUE(GlobalVars::isPrivacyAccepted);
  // No key of its own exists for this flag: it becomes true when a valid languageChoosed is
  // loaded.
  EXPECT_TRUE(GlobalVars::isLanguageChoosed);
  EXPECT_EQ(GlobalVars::languageChoosed, LanguagesAvailable::ChineseSimplified);
  EXPECT_EQ(GlobalVars::qualitySettings, QualitySettingsModes::Low);
  EXPECT_EQ(GlobalVars::AntialiasingSettings, AntialiasingSettingsModes::X8);
  EXPECT_EQ(GlobalVars::screenScalePercent, 80);
  EXPECT_FLOAT_EQ(GlobalVars::gameSpeedTimeScale, 1.5f);

  // An accepted privacy flag survives the next save instead of being overwritten with 0.
  GlobalVars::SaveGameData();
  EXPECT_EQ(store->GetInt("isPrivacyAccepted"), 1);
}

// The language is written only once one has been chosen. Leaving the key out is what lets the next
// launch see that the choice is still open.
TEST_F(GlobalVarsTest, SaveWithoutAChosenLanguageWritesFiveKeys) {
  GlobalVars::SaveGameData();
  // The comparison includes the order in which the store lists its entries, which here is
  // alphabetical.
  EXPECT_EQ(Keys(),
            (std::vector<std::string>{"antialiasingSettings", "gameSpeedTimeScale", "isPrivacyAccepted",
                                      "qualitySettings", "screenScalePercentSaved"}));
  Relaunch();
  GlobalVars::LoadGameData();
  EXPECT_FALSE(GlobalVars::isLanguageChoosed);
}

// Each round spoils one key and leaves the others valid. The three texts cover an unknown name, a
// wrong letter case and a number in place of a name; none is accepted.
TEST_F(GlobalVarsTest, ForeignEnumerationTextSkipsOnlyItsOwnKey) {
  struct Case {
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"languageChoosed", "Klingon"}, {"qualitySettings", "ultra"}, {"antialiasingSettings", "3"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.key);
    // This also makes a load due again. The previous round's load has used it up, and without the
    // reset this round would not read the store.
    GlobalVars::RestoreInitialValues();
    store->DeleteAll();
    store->SetString("languageChoosed", "German");
    store->SetString("qualitySettings", "Medium");
    store->SetString("antialiasingSettings", "X4");
    store->SetInt("screenScalePercentSaved", 90);
    store->SetFloat("gameSpeedTimeScale", 2.0f);
    // Overwrites one of the good values above, so exactly one key is bad in this round.
    store->SetString(test.key, test.text);

    EXPECT_TRUE(GlobalVars::LoadGameData());
    EXPECT_TRUE(GlobalVars::localSaveLoaded);
    const std::string key = test.key;
    EXPECT_EQ(GlobalVars::languageChoosed,
              key == "languageChoosed" ? LanguagesAvailable::English : LanguagesAvailable::German);
    // A language that can't be parsed counts as not chosen, so the flag stays false along with the
    // English default.
    EXPECT_EQ(GlobalVars::isLanguageChoosed, key != "languageChoosed");
    EXPECT_EQ(GlobalVars::qualitySettings,
              key == "qualitySettings" ? QualitySettingsModes::Ultra : QualitySettingsModes::Medium);
    EXPECT_EQ(GlobalVars::AntialiasingSettings,
              key == "antialiasingSettings" ? AntialiasingSettingsModes::X2 : AntialiasingSettingsModes::X4);
    EXPECT_EQ(GlobalVars::screenScalePercent, 90);  // the keys after the bad one still load
    EXPECT_FLOAT_EQ(GlobalVars::gameSpeedTimeScale, 2.0f);
  }
}

TEST_F(GlobalVarsTest, DeleteAllLeavesExactlyTheFiveDefaultKeys) {
  GlobalVars::isLanguageChoosed = true;
  GlobalVars::languageChoosed = LanguagesAvailable::Persian;
  GlobalVars::isPrivacyAccepted = true;
  GlobalVars::qualitySettings = QualitySettingsModes::High;
  GlobalVars::SaveGameData();
  // This key and the four after it are not among those SaveGameData() writes, so they show that
  // the wipe covers the whole store.
  engine::SetInt64(*store, "CurrentCoins", 1234);
  store->SetInt("CurrentDifficultyLevel", 3);
  store->SetInt("TowerLevel", 4);
  store->SetInt("CurrentMissionID", 7);
  store->SetInt("warrior_bow_common_Level", 2);

  GlobalVars::DeleteAllGameData();

  const std::vector<engine::SettingEntry> entries = store->Entries();
  // Five entries mean that the store was emptied and the defaults then saved. The language key is
  // missing because the choice has been reset too.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(store->GetInt("isPrivacyAccepted", -1), 0);
  EXPECT_EQ(store->GetString("qualitySettings"), "Ultra");
  EXPECT_EQ(store->GetString("antialiasingSettings"), "X2");
  EXPECT_EQ(store->GetInt("screenScalePercentSaved"), 65);
  EXPECT_FLOAT_EQ(store->GetFloat("gameSpeedTimeScale", -1), 1.0f);
  EXPECT_FALSE(GlobalVars::isLanguageChoosed);
  EXPECT_EQ(GlobalVars::languageChoosed, LanguagesAvailable::English);
  // The next LoadGameData() will read the store again, as after any save.
  EXPECT_TRUE(GlobalVars::doWeNeedToMakeALoad);
}

TEST_F(GlobalVarsTest, TablesAndFontChoice) {
  EXPECT_EQ(GlobalVars::getSceneByStringName("MainMenu"), SceneToLoadEnum::MainMenu);
  // Scene names must match in letter case; anything unknown gives NONE rather than an error.
  EXPECT_EQ(GlobalVars::getSceneByStringName("mainmenu"), SceneToLoadEnum::NONE);
  EXPECT_EQ(GlobalVars::getSceneName(SceneToLoadEnum::LogOutUserScene), "LogOutUserScene");
  // A value outside the enumeration has no name and yields an empty optional.
  EXPECT_EQ(GlobalVars::getSceneName(static_cast<SceneToLoadEnum>(9)), std::nullopt);
  EXPECT_EQ(GlobalVars::getLanguageFont(LanguagesAvailable::ChineseTraditional), "Fonts/ChinaFont");
  EXPECT_EQ(GlobalVars::getLanguageFont(LanguagesAvailable::Japan), std::nullopt);

  std::string font = "Fonts/Designed";
  // The font is changed in place, and only if the current language has a row in the table.
  // Otherwise the caller's own font stays, so it must be set beforehand.
  GlobalVars::setTextFont(font);  // English has no row
  EXPECT_EQ(font, "Fonts/Designed");
  GlobalVars::languageChoosed = LanguagesAvailable::Persian;
  GlobalVars::setTextFont(font);
  EXPECT_EQ(font, "Fonts/IranianSansRegular");
}

// The stored settings depend on these names: renaming an enumerator would make values saved under
// the old name unreadable. Going through all languages catches a name that is missing or used
// twice.
TEST(SettingsEnumsTest, NamesConvertExactlyBothWays) {
  for (LanguagesAvailable language : AllValues<LanguagesAvailable>())
    EXPECT_EQ(Parse<LanguagesAvailable>(ToString(language)), language);
  EXPECT_EQ(ToString(LanguagesAvailable::ChineseTraditional), "ChineseTraditional");
  EXPECT_EQ(ToString(SceneToLoadEnum::LogOutUserScene), "LogOutUserScene");
  EXPECT_EQ(ToString(QualitySettingsModes::Ultra), "Ultra");
  EXPECT_EQ(ToString(AntialiasingSettingsModes::X8), "X8");
  EXPECT_EQ(Parse<AntialiasingSettingsModes>("x2"), std::nullopt);
}

}  // namespace
