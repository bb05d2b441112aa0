/*
 * Keeps the settings as process-wide statics and copies them to and from the engine's key-value
 * store. The flag doWeNeedToMakeALoad ties the two directions together: a load clears it, and
 * further loads return early until a save or a reset raises it again. Wiping runs through the same
 * save path, with the statics reset first so that defaults are what gets written back. The scene
 * and font lookups are linear searches through small constant tables.
 */
#include "game/foundation/GlobalVars.h"

#include "engine/core/StaticResets.h"
#include "engine/data/SettingsStore.h"

namespace BrindlewoodGames {
namespace {

// Statics of one source file are initialised in order of definition, so appVersion and the tables
// below are constructed after this. Only the function's address is handed over here.
const engine::StaticResets::Registrar kReset{&GlobalVars::RestoreInitialValues};

constexpr const char* kPrivacyKey = "isPrivacyAccepted";
constexpr const char* kLanguageKey = "languageChoosed";
constexpr const char* kQualityKey = "qualitySettings";
constexpr const char* kAntialiasingKey = "antialiasingSettings";
constexpr const char* kScreenScaleKey = "screenScalePercentSaved";

void SetBool(engine::SettingsStore& store, const char* key, bool value) {
  store.SetInt(key, value ? 1 : 0);
}

bool GetBool(const engine::SettingsStore& store, const char* key) {
  // Only 1 reads as true, unlike the switches in GameSettings, where anything but 0 is on.
  return store.GetInt(key) == 1;
}

// Only a text naming an enumerator replaces the value: a foreign text must not stop the rest of the load,
// or the next save would write defaults over the settings after it.
template <typename E>
bool LoadEnum(const engine::SettingsStore& store, const char* key, E& value) {
  // A missing key and an unknown text both return false with the value untouched. The language
  // load needs that answer to tell a stored choice from the English default.
  if (!store.HasKey(key)) return false;
  const std::optional<E> parsed = Parse<E>(store.GetString(key));
  if (!parsed) return false;
  value = *parsed;
  return true;
}

}  // namespace

// The start-up values here are repeated in RestoreDefaultSettings and RestoreInitialValues. Change
// a default in both places, or a reset would differ from a fresh start.
std::string GlobalVars::appVersion = SATCHEL_VERSION;
bool GlobalVars::doWeNeedToMakeALoad = true;
bool GlobalVars::localSaveLoaded = false;
LanguagesAvailable GlobalVars::languageChoosed = LanguagesAvailable::English;
// Not stored under a key of its own: a valid stored language is what sets it again on load.
bool GlobalVars::isLanguageChoosed = false;
QualitySettingsModes GlobalVars::qualitySettings = QualitySettingsModes::Ultra;
AntialiasingSettingsModes GlobalVars::AntialiasingSettings = AntialiasingSettingsModes::X2;
engine::Vec2 GlobalVars::defaultResolution{0, 0};
int GlobalVars::screenScalePercent = 65;
bool GlobalVars::isPrivacyAccepted = false;
float GlobalVars::gameSpeedTimeScale = 1.0f;

const std::vector<std::pair<SceneToLoadEnum, std::string>> GlobalVars::LoadSceneNameDict{
    {SceneToLoadEnum::NONE, "NONE"},
    {SceneToLoadEnum::LoginScene, "LoginScene"},
    {SceneToLoadEnum::MainMenu, "MainMenu"},
    {SceneToLoadEnum::LogOutUserScene, "LogOutUserScene"},
};

// Languages such as English, Polish and Korean have no row, so getLanguageFont returns nullopt for
// them.
const std::vector<std::pair<LanguagesAvailable, std::string>> GlobalVars::languagesFontsPathDictionary{
    {LanguagesAvailable::Persian, "Fonts/IranianSansRegular"},
    {LanguagesAvailable::Bulgarian, "Fonts/SlavicFont"},
    {LanguagesAvailable::Russian, "Fonts/SlavicFont"},
    {LanguagesAvailable::Spanish, "Fonts/SlavicFont"},
    {LanguagesAvailable::ChineseSimplified, "Fonts/ChinaFont"},
    {LanguagesAvailable::ChineseTraditional, "Fonts/ChinaFont"},
    {LanguagesAvailable::Portugal, "Fonts/SlavicFont"},
    {LanguagesAvailable::German, "Fonts/SlavicFont"},
    {LanguagesAvailable::Turkish, "Fonts/SlavicFont"},
    {LanguagesAvailable::France, "Fonts/SlavicFont"},
};

std::optional<std::string> GlobalVars::getSceneName(SceneToLoadEnum sceneEnum) {
  for (const auto& [scene, name] : LoadSceneNameDict) {
    if (scene == sceneEnum) return name;
  }
  return std::nullopt;
}

SceneToLoadEnum GlobalVars::getSceneByStringName(std::string_view sceneName) {
  for (const auto& [scene, name] : LoadSceneNameDict) {
    if (name == sceneName) return scene;
  }
  // NONE has a row of its own, so the text "NONE" and an unknown name give the same answer.
  return SceneToLoadEnum::NONE;
}

std::optional<std::string> GlobalVars::getLanguageFont(LanguagesAvailable langToGetFont) {
  for (const auto& [language, path] : languagesFontsPathDictionary) {
    if (language == langToGetFont) return path;
  }
  return std::nullopt;
}

void GlobalVars::setTextFont(std::string& txtFontPath) {
  const std::optional<std::string> path = getLanguageFont(languageChoosed);
  // An empty path in the table would count the same as a missing row.
  if (!path || path->empty()) return;
  txtFontPath = *path;
}

void GlobalVars::SaveGameData() {
  if (engine::SettingsStore* store = engine::SettingsStore::Current()) {
    // The scope must stay a named variable: it groups the writes up to the end of this block,
    // while a discarded temporary would end at once.
    auto batch = store->Batch();
    SetBool(*store, kPrivacyKey, isPrivacyAccepted);
    // Left out until a choice exists, because LoadGameData takes a valid stored language as proof
    // that the player chose one.
    if (isLanguageChoosed) store->SetString(kLanguageKey, ToString(languageChoosed));
    store->SetString(kQualityKey, ToString(qualitySettings));
    store->SetString(kAntialiasingKey, ToString(AntialiasingSettings));
    store->SetInt(kScreenScaleKey, screenScalePercent);
    store->SetFloat(kGameSpeedKey, gameSpeedTimeScale);
  }
  // Outside the store check, so it is raised even when nothing could be written.
  doWeNeedToMakeALoad = true;
}

bool GlobalVars::LoadGameData() {
  // While the flag is clear, a repeated load returns here and cannot overwrite values changed in
  // memory but not yet saved.
  if (!doWeNeedToMakeALoad) return true;
  if (const engine::SettingsStore* store = engine::SettingsStore::Current()) {
    // Read back when stored, so that the next save keeps an accepted flag instead of writing 0 over it.
    if (store->HasKey(kPrivacyKey)) isPrivacyAccepted = GetBool(*store, kPrivacyKey);
    if (LoadEnum(*store, kLanguageKey, languageChoosed)) isLanguageChoosed = true;
    LoadEnum(*store, kQualityKey, qualitySettings);
    LoadEnum(*store, kAntialiasingKey, AntialiasingSettings);
    // The current value is the fallback, so a missing key changes nothing. The range is left to
    // GameSettings::Apply, which brings a stored 70 to 65.
    screenScalePercent = store->GetInt(kScreenScaleKey, screenScalePercent);
    gameSpeedTimeScale = store->GetFloat(kGameSpeedKey, gameSpeedTimeScale);
  }
  // Reached without a store as well: the load then counts as completed with the values already in
  // memory.
  doWeNeedToMakeALoad = false;
  localSaveLoaded = true;
  return true;
}

void GlobalVars::DeleteAllGameData() {
  engine::SettingsStore* store = engine::SettingsStore::Current();
  // One transaction: a kill in the middle leaves either the old data or the fresh defaults.
  std::optional<engine::SettingsStore::BatchScope> batch;
  if (store) {
    // Opened before the wipe and held until the function returns, so it also spans the batch that
    // SaveGameData opens inside it.
    batch.emplace(*store);
    store->DeleteAll();
  }
  // Must come before SaveGameData, which writes the statics as they stand. It also clears
  // isLanguageChoosed, so no language is written back after the wipe.
  RestoreDefaultSettings();
  SaveGameData();
}

void GlobalVars::RestoreDefaultSettings() {
  isPrivacyAccepted = false;
  languageChoosed = LanguagesAvailable::English;
  isLanguageChoosed = false;
  qualitySettings = QualitySettingsModes::Ultra;
  AntialiasingSettings = AntialiasingSettingsModes::X2;
  defaultResolution = {0, 0};
  screenScalePercent = 65;
  gameSpeedTimeScale = 1.0f;
  // RestoreInitialValues does not save afterwards, so without this line the next LoadGameData
  // could return early and keep the defaults.
  doWeNeedToMakeALoad = true;
}

void GlobalVars::RestoreInitialValues() {
  appVersion = SATCHEL_VERSION;
  // Reset here and not in RestoreDefaultSettings, so DeleteAllGameData leaves the mark of a
  // completed load standing.
  localSaveLoaded = false;
  RestoreDefaultSettings();
}

}  // namespace BrindlewoodGames
