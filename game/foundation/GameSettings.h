#pragma once
// Puts the player's settings to work: the game speed on game time, the screen scale on the UI, the chosen
// language's font on every label; and the settings of our own beside GlobalVars' keys: the switches of the
// local analytics file and the floating numbers, the UI text size and the colour palette.
//
// GlobalVars holds and stores the values; Apply reads them from there. Every setter here changes one value,
// applies it and saves the settings at once, so the choice survives a crash.
#include <array>

#include "game/foundation/SettingsEnums.h"

namespace engine {
class SettingsStore;
}

namespace BrindlewoodGames {

class GameSettings {
 public:
  GameSettings() = delete;

  // Stored int: 1 writes analytics.jsonl (the default), 0 writes nothing.
  static constexpr const char* kAnalyticsFileKey = "analyticsFileEnabled";
  // Stored int: 1 shows the floating damage and heal numbers over units (the default), 0 hides them.
  static constexpr const char* kDamageNumbersKey = "damageNumbersShown";
  // Stored int: every label's font size in percent of its laid-out size (100, the default, 115 or 130).
  static constexpr const char* kTextSizeKey = "uiTextSizePercent";
  // Stored text: the ColorPalette's name ("Standard", the default, or "ColorBlindSafe").
  static constexpr const char* kColorPaletteKey = "colorPalette";

  static constexpr std::array<float, 3> kGameSpeeds{1.0f, 2.0f, 3.0f};
  // The stored default (65) is the UI at the size it was laid out for; the others shrink or enlarge it.
  static constexpr std::array<int, 3> kScreenScalePercents{50, 65, 80};
  static constexpr int kLayoutScreenScalePercent = 65;
  static constexpr std::array<int, 3> kTextSizePercents{100, 115, 130};
  // The sound volume row moves in steps of a tenth.
  static constexpr float kSoundVolumeStep = 0.1f;

  // Game speed, screen scale and font from GlobalVars into the engine, and the text size and the palette
  // from the store. A stored value out of range (a hand-edited store) is brought to the nearest offered one
  // first, in GlobalVars too.
  static void Apply();

  static void SetGameSpeed(float timeScale);
  static void SetLanguage(LanguagesAvailable language);
  static void SetScreenScalePercent(int percent);

  // The switch as stored in SettingsStore::Current(); on without a store.
  static bool IsAnalyticsFileOn();
  static bool IsAnalyticsFileOn(const engine::SettingsStore& settings);
  static void SetAnalyticsFileOn(bool on);

  // On/off settings of our own (the keys above), stored as 1 or 0 and on unless stored off. Setting one
  // saves at once; without a store it is on and setting it does nothing.
  static bool IsSwitchOn(const char* key);
  static void SetSwitch(const char* key, bool on);

  // Stored in SettingsStore::Current(): a value not offered reads as the nearest offered one, and without
  // a store the default.
  static int TextSizePercent();
  static void SetTextSizePercent(int percent);
  static int NearestTextSizePercent(int percent);
  // Stored by name; a name that is no palette reads as Standard.
  static ColorPalette Palette();
  static void SetPalette(ColorPalette palette);

  // The canvas scale for a stored screen scale.
  static float UiScaleFor(int screenScalePercent);
  // The nearest offered value; a game speed that is not a finite number is the normal speed.
  static float NearestGameSpeed(float timeScale);
  static int NearestScreenScalePercent(int percent);

 private:
  static void Save();
};

}  // namespace BrindlewoodGames
