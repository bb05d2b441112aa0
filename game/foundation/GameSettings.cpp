/*
 * Snaps, applies and stores the player's choices. Game speed, screen scale and language live in
 * GlobalVars and are written by its SaveGameData; the switches, text size and palette are read
 * from and written to the SettingsStore directly. The setters of the first group assign, call
 * Apply and then Save, so what is saved is the value Apply has already snapped. The text size and
 * palette setters store first, because Apply reads both back from the store.
 */
#include "game/foundation/GameSettings.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/data/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/foundation/GlobalVars.h"
#include "game/foundation/UiPalette.h"

namespace BrindlewoodGames {
namespace {

// Replaces the first entry only on a strictly smaller distance, so a tie keeps the earlier one:
// with 1, 2 and 3 on offer, 1.5 gives 1.
template <typename T, size_t N>
T Nearest(const std::array<T, N>& offered, T value) {
  T best = offered[0];
  for (T candidate : offered) {
    if (std::abs(candidate - value) < std::abs(best - value)) best = candidate;
  }
  return best;
}

}  // namespace

void GameSettings::Apply() {
  // Both snapped values go back into GlobalVars before use, so that a following save stores the
  // corrected number too.
  GlobalVars::gameSpeedTimeScale = NearestGameSpeed(GlobalVars::gameSpeedTimeScale);
  GlobalVars::screenScalePercent = NearestScreenScalePercent(GlobalVars::screenScalePercent);
  engine::Time::SetTimeScale(GlobalVars::gameSpeedTimeScale);
  engine::Canvas::SetUiScale(UiScaleFor(GlobalVars::screenScalePercent));
  // A language without a row keeps every label on the font it was designed with.
  engine::Text::SetFontOverride(GlobalVars::getLanguageFont(GlobalVars::languageChoosed).value_or(""));
  // A text size of 115 percent becomes a factor of 1.15.
  engine::Text::SetSizeScale(static_cast<float>(TextSizePercent()) / 100.0f);
  UiPalette::Use(Palette());
}

void GameSettings::SetGameSpeed(float timeScale) {
  GlobalVars::gameSpeedTimeScale = timeScale;
  Apply();
  Save();
}

void GameSettings::SetLanguage(LanguagesAvailable language) {
  GlobalVars::languageChoosed = language;
  GlobalVars::isLanguageChoosed = true;  // a language is stored only once the player has chosen one
  Apply();
  Save();
}

void GameSettings::SetScreenScalePercent(int percent) {
  GlobalVars::screenScalePercent = percent;
  Apply();
  Save();
}

bool GameSettings::IsAnalyticsFileOn() {
  return IsSwitchOn(kAnalyticsFileKey);
}

bool GameSettings::IsAnalyticsFileOn(const engine::SettingsStore& settings) {
  return settings.GetInt(kAnalyticsFileKey, 1) != 0;
}

void GameSettings::SetAnalyticsFileOn(bool on) {
  SetSwitch(kAnalyticsFileKey, on);
}

bool GameSettings::IsSwitchOn(const char* key) {
  const engine::SettingsStore* store = engine::SettingsStore::Current();
  // Compares with 0 rather than with 1, so a stored 2 also reads as on.
  return store == nullptr || store->GetInt(key, 1) != 0;
}

void GameSettings::SetSwitch(const char* key, bool on) {
  engine::SettingsStore* store = engine::SettingsStore::Current();
  if (store == nullptr) return;
  store->SetInt(key, on ? 1 : 0);
  store->Save();
}

int GameSettings::TextSizePercent() {
  const engine::SettingsStore* store = engine::SettingsStore::Current();
  return NearestTextSizePercent(store == nullptr ? kTextSizePercents[0]
                                                 : store->GetInt(kTextSizeKey, kTextSizePercents[0]));
}

void GameSettings::SetTextSizePercent(int percent) {
  if (engine::SettingsStore* store = engine::SettingsStore::Current()) {
    // Snaps before storing: 120 is 5 away from 115 and 10 away from 130, so 115 is written.
    store->SetInt(kTextSizeKey, NearestTextSizePercent(percent));
    store->Save();
  }
  // Runs without a store too, but TextSizePercent then still answers 100, so the requested size
  // does not take effect.
  Apply();
}

int GameSettings::NearestTextSizePercent(int percent) {
  return Nearest(kTextSizePercents, percent);
}

ColorPalette GameSettings::Palette() {
  const engine::SettingsStore* store = engine::SettingsStore::Current();
  if (store == nullptr) return ColorPalette::Standard;
  return Parse<ColorPalette>(store->GetString(kColorPaletteKey, "")).value_or(ColorPalette::Standard);
}

void GameSettings::SetPalette(ColorPalette palette) {
  if (engine::SettingsStore* store = engine::SettingsStore::Current()) {
    store->SetString(kColorPaletteKey, ToString(palette));
    store->Save();
  }
  Apply();
}

float GameSettings::UiScaleFor(int screenScalePercent) {
  // Snaps first, then divides by 65: 65 gives 1.0, 80 gives about 1.23 and 50 about 0.77.
  return static_cast<float>(NearestScreenScalePercent(screenScalePercent)) /
         static_cast<float>(kLayoutScreenScalePercent);
}

float GameSettings::NearestGameSpeed(float timeScale) {
  // Infinity therefore gives 1.0, not the fastest speed.
  if (!std::isfinite(timeScale)) return kGameSpeeds[0];
  return Nearest(kGameSpeeds, timeScale);
}

int GameSettings::NearestScreenScalePercent(int percent) {
  return Nearest(kScreenScalePercents, percent);
}

void GameSettings::Save() {
  GlobalVars::SaveGameData();
  // Each write is committed as it is made; Save retries any that failed, so the choice is on disk now.
  if (engine::SettingsStore* store = engine::SettingsStore::Current()) store->Save();
}

}  // namespace BrindlewoodGames
