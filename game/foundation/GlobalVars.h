#pragma once
// The application-wide settings, their two lookup tables, and the save, load and wipe of those settings in
// the engine's SettingsStore (SettingsStore::Current(); with no store nothing is read or written).
//
// Stored keys (persisted data, letters exact): "isPrivacyAccepted" (1 or 0), "languageChoosed",
// "qualitySettings", "antialiasingSettings" (enumerator names), "screenScalePercentSaved" (int),
// "gameSpeedTimeScale" (float).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "game/foundation/SettingsEnums.h"

namespace BrindlewoodGames {

// The names are the ones scene controls and labels call them by.
// NOLINTBEGIN(readability-identifier-naming)
class GlobalVars {
 public:
  GlobalVars() = delete;

  // The project's one version number (CMake's project VERSION), the same that --version prints.
  // Defined, with their start-up values, in GlobalVars.cpp beside their reset, so whatever touches them
  // links that reset.
  static std::string appVersion;
  static bool doWeNeedToMakeALoad;  // cleared by a load, set again by every save
  static bool localSaveLoaded;      // a load has completed
  static const std::vector<std::pair<SceneToLoadEnum, std::string>> LoadSceneNameDict;
  static LanguagesAvailable languageChoosed;
  static bool isLanguageChoosed;  // only while true is the language saved
  static const std::vector<std::pair<LanguagesAvailable, std::string>> languagesFontsPathDictionary;
  static QualitySettingsModes qualitySettings;
  static AntialiasingSettingsModes AntialiasingSettings;
  static engine::Vec2 defaultResolution;
  static int screenScalePercent;
  static bool isPrivacyAccepted;
  static float gameSpeedTimeScale;
  static constexpr const char* kGameSpeedKey = "gameSpeedTimeScale";  // its stored float

  // Nothing for a scene value without a row.
  static std::optional<std::string> getSceneName(SceneToLoadEnum sceneEnum);
  // Exact, case-sensitive match in table order; NONE when no row matches.
  static SceneToLoadEnum getSceneByStringName(std::string_view sceneName);
  // Nothing for a language without a row: its text keeps the font it was designed with.
  static std::optional<std::string> getLanguageFont(LanguagesAvailable langToGetFont);
  // Puts the chosen language's font resource path into a label's font slot; a language without a row
  // leaves the slot unchanged.
  static void setTextFont(std::string& txtFontPath);

  // Writes the settings (one transaction) and marks a load as due again.
  static void SaveGameData();
  // Reads the settings when a load is due; always true. A stored enumeration text that names no
  // enumerator leaves that setting as it is and the load goes on.
  static bool LoadGameData();
  // Wipes every stored key, progress included, and stores the default settings again.
  static void DeleteAllGameData();

  // Every field back to its value at process start; for tests, which must not see each other's settings.
  static void RestoreInitialValues();

 private:
  static void RestoreDefaultSettings();
};
// NOLINTEND(readability-identifier-naming)

}  // namespace BrindlewoodGames
