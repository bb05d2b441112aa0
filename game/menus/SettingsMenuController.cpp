/*
 * Turns presses on the settings rows into changed settings and keeps the row texts in step. Awake
 * loads and applies the stored settings, then binds the buttons to the click handlers. A handler
 * either flips a two-state setting or goes through a Step method, which finds the current value
 * among the offered ones and passes its neighbour to GameSettings or the sound player.
 * RefreshTexts then reads the values back from their owners. The controller keeps no copy of a
 * setting, so the labels show what was really stored, even if the setter adjusted it.
 */
#include "game/menus/SettingsMenuController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/audio/SoundPlayer.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/MethodVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameSettings.h"
#include "game/foundation/GlobalVars.h"

using BrindlewoodGames::ColorPalette;
using BrindlewoodGames::GameSettings;
using BrindlewoodGames::GlobalVars;
using BrindlewoodGames::LanguagesAvailable;

namespace {

// Taken from the enum's name table, so a new language joins the cycle by itself. StepLanguage
// casts between index and enum value, which needs the values to run from 0 without gaps.
constexpr int kLanguageCount = static_cast<int>(EnumNames<LanguagesAvailable>::names.size());

// The index `step` places after `index` among `count` values, wrapping at either end.
int Wrapped(int index, int step, int count) {
  // The remainder in C++ keeps the sign of the dividend, so stepping back from 0 among 5 gives -1
  // % 5 = -1; adding 5 and taking the remainder again gives 4. Stepping on from 4 gives 5 % 5 = 0.
  // The count must be above zero.
  return ((index + step) % count + count) % count;
}

// Compares with ==, also for floating-point values, so a caller with a value that may lie between
// the offered ones has to snap it to one of them first.
template <typename T, size_t N>
int IndexOf(const std::array<T, N>& values, T value) {
  for (size_t i = 0; i < N; ++i) {
    if (values[i] == value) return static_cast<int>(i);
  }
  // A value that is not in the list counts as the first entry, so the next step goes to the second
  // entry and the previous one wraps to the last.
  return 0;
}

// Names the size by its side of the layout's own percent, not by its place in the offered list.
// Two offered percents on the same side would therefore read the same.
const char* ScreenScaleName(int percent) {
  if (percent < GameSettings::kLayoutScreenScalePercent) return "Small";
  if (percent > GameSettings::kLayoutScreenScalePercent) return "Large";
  return "Normal";
}

// "ChineseSimplified" reads "Chinese Simplified".
std::string SpacedName(std::string_view name) {
  std::string spaced;
  for (const char c : name) {
    // The check for an empty result keeps a space from going before the first letter. A run of
    // capitals is split letter by letter: "ABTest" would read "A B Test".
    if (!spaced.empty() && c >= 'A' && c <= 'Z') spaced += ' ';
    spaced += c;
  }
  return spaced;
}

std::string Percent(int percent) {
  return std::to_string(percent) + " %";
}

const char* OnOff(bool on) {
  return on ? "On" : "Off";
}

// A palette other than ColorBlindSafe reads as Standard, so a third palette would need its own
// name here and its own step in PaletteSwitchClicked.
const char* PaletteName(ColorPalette palette) {
  return palette == ColorPalette::ColorBlindSafe ? "Colour-blind" : "Standard";
}

// A label that is not set is passed over, so a scene may leave out a row's text and RefreshTexts
// still fills the rest.
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

}  // namespace

void SettingsMenuController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("gameSpeedPreviousButton", gameSpeedPreviousButton);
  visitor.Field("gameSpeedNextButton", gameSpeedNextButton);
  visitor.Field("gameSpeedText", gameSpeedText);
  visitor.Field("languagePreviousButton", languagePreviousButton);
  visitor.Field("languageNextButton", languageNextButton);
  visitor.Field("languageText", languageText);
  visitor.Field("screenScalePreviousButton", screenScalePreviousButton);
  visitor.Field("screenScaleNextButton", screenScaleNextButton);
  visitor.Field("screenScaleText", screenScaleText);
  visitor.Field("analyticsPreviousButton", analyticsPreviousButton);
  visitor.Field("analyticsNextButton", analyticsNextButton);
  visitor.Field("analyticsText", analyticsText);
  visitor.Field("soundVolumePreviousButton", soundVolumePreviousButton);
  visitor.Field("soundVolumeNextButton", soundVolumeNextButton);
  visitor.Field("soundVolumeText", soundVolumeText);
  visitor.Field("soundMutedPreviousButton", soundMutedPreviousButton);
  visitor.Field("soundMutedNextButton", soundMutedNextButton);
  visitor.Field("soundMutedText", soundMutedText);
  visitor.Field("damageNumbersPreviousButton", damageNumbersPreviousButton);
  visitor.Field("damageNumbersNextButton", damageNumbersNextButton);
  visitor.Field("damageNumbersText", damageNumbersText);
  visitor.Field("palettePreviousButton", palettePreviousButton);
  visitor.Field("paletteNextButton", paletteNextButton);
  visitor.Field("paletteText", paletteText);
  visitor.Field("textSizePreviousButton", textSizePreviousButton);
  visitor.Field("textSizeNextButton", textSizeNextButton);
  visitor.Field("textSizeText", textSizeText);
}

void SettingsMenuController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("NextGameSpeedClicked", &SettingsMenuController::NextGameSpeedClicked);
  visitor.Method("PreviousGameSpeedClicked", &SettingsMenuController::PreviousGameSpeedClicked);
  visitor.Method("NextLanguageClicked", &SettingsMenuController::NextLanguageClicked);
  visitor.Method("PreviousLanguageClicked", &SettingsMenuController::PreviousLanguageClicked);
  visitor.Method("NextScreenScaleClicked", &SettingsMenuController::NextScreenScaleClicked);
  visitor.Method("PreviousScreenScaleClicked", &SettingsMenuController::PreviousScreenScaleClicked);
  visitor.Method("AnalyticsSwitchClicked", &SettingsMenuController::AnalyticsSwitchClicked);
  visitor.Method("NextSoundVolumeClicked", &SettingsMenuController::NextSoundVolumeClicked);
  visitor.Method("PreviousSoundVolumeClicked", &SettingsMenuController::PreviousSoundVolumeClicked);
  visitor.Method("SoundMutedSwitchClicked", &SettingsMenuController::SoundMutedSwitchClicked);
  visitor.Method("DamageNumbersSwitchClicked", &SettingsMenuController::DamageNumbersSwitchClicked);
  visitor.Method("PaletteSwitchClicked", &SettingsMenuController::PaletteSwitchClicked);
  visitor.Method("NextTextSizeClicked", &SettingsMenuController::NextTextSizeClicked);
  visitor.Method("PreviousTextSizeClicked", &SettingsMenuController::PreviousTextSizeClicked);
}

void SettingsMenuController::Awake() {
  // Loading comes before applying, as Apply would otherwise work with values that have not been
  // read yet.
  GlobalVars::LoadGameData();
  GameSettings::Apply();
  Bind(gameSpeedPreviousButton, &SettingsMenuController::PreviousGameSpeedClicked);
  Bind(gameSpeedNextButton, &SettingsMenuController::NextGameSpeedClicked);
  Bind(languagePreviousButton, &SettingsMenuController::PreviousLanguageClicked);
  Bind(languageNextButton, &SettingsMenuController::NextLanguageClicked);
  Bind(screenScalePreviousButton, &SettingsMenuController::PreviousScreenScaleClicked);
  Bind(screenScaleNextButton, &SettingsMenuController::NextScreenScaleClicked);
  // With two states, previous and next lead to the same value, so both arrows of a switch row
  // share one handler.
  Bind(analyticsPreviousButton, &SettingsMenuController::AnalyticsSwitchClicked);
  Bind(analyticsNextButton, &SettingsMenuController::AnalyticsSwitchClicked);
  Bind(soundVolumePreviousButton, &SettingsMenuController::PreviousSoundVolumeClicked);
  Bind(soundVolumeNextButton, &SettingsMenuController::NextSoundVolumeClicked);
  Bind(soundMutedPreviousButton, &SettingsMenuController::SoundMutedSwitchClicked);
  Bind(soundMutedNextButton, &SettingsMenuController::SoundMutedSwitchClicked);
  Bind(damageNumbersPreviousButton, &SettingsMenuController::DamageNumbersSwitchClicked);
  Bind(damageNumbersNextButton, &SettingsMenuController::DamageNumbersSwitchClicked);
  Bind(palettePreviousButton, &SettingsMenuController::PaletteSwitchClicked);
  Bind(paletteNextButton, &SettingsMenuController::PaletteSwitchClicked);
  Bind(textSizePreviousButton, &SettingsMenuController::PreviousTextSizeClicked);
  Bind(textSizeNextButton, &SettingsMenuController::NextTextSizeClicked);
}

void SettingsMenuController::OnEnable() {
  RefreshTexts();
}

// A button that is not set is skipped, so a row may be missing from the scene. The handler is a
// member pointer, which lets one function bind all the rows.
void SettingsMenuController::Bind(const engine::Ref<engine::Button>& button,
                                  void (SettingsMenuController::*handler)()) {
  if (!button) return;
  // The listener captures a Ref instead of a bare this and tests it at each click, so a click that
  // arrives when the reference has gone empty does nothing.
  engine::Ref<SettingsMenuController> self = this;
  button->onClick.AddListener([self, handler] {
    if (self) (self.Get()->*handler)();
  });
}

void SettingsMenuController::NextGameSpeedClicked() {
  StepGameSpeed(1);
}

void SettingsMenuController::PreviousGameSpeedClicked() {
  StepGameSpeed(-1);
}

void SettingsMenuController::NextLanguageClicked() {
  StepLanguage(1);
}

void SettingsMenuController::PreviousLanguageClicked() {
  StepLanguage(-1);
}

void SettingsMenuController::NextScreenScaleClicked() {
  StepScreenScale(1);
}

void SettingsMenuController::PreviousScreenScaleClicked() {
  StepScreenScale(-1);
}

void SettingsMenuController::AnalyticsSwitchClicked() {
  // The new state comes from the stored one and not from the label, so a label that is out of date
  // cannot make the press a no-op.
  GameSettings::SetAnalyticsFileOn(!GameSettings::IsAnalyticsFileOn());
  RefreshTexts();
}

void SettingsMenuController::NextSoundVolumeClicked() {
  StepSoundVolume(1);
}

void SettingsMenuController::PreviousSoundVolumeClicked() {
  StepSoundVolume(-1);
}

void SettingsMenuController::SoundMutedSwitchClicked() {
  // Without a sound player nothing is muted, and the row goes on reading Off.
  if (engine::SoundPlayer* player = engine::SoundPlayer::Current()) player->SetMuted(!player->IsMuted());
  RefreshTexts();
}

void SettingsMenuController::DamageNumbersSwitchClicked() {
  const char* key = GameSettings::kDamageNumbersKey;
  GameSettings::SetSwitch(key, !GameSettings::IsSwitchOn(key));
  RefreshTexts();
}

void SettingsMenuController::PaletteSwitchClicked() {
  // Tested against Standard, so a press from whatever other palette is stored leads back to
  // Standard.
  const bool standard = GameSettings::Palette() == ColorPalette::Standard;
  GameSettings::SetPalette(standard ? ColorPalette::ColorBlindSafe : ColorPalette::Standard);
  RefreshTexts();
}

void SettingsMenuController::NextTextSizeClicked() {
  StepTextSize(1);
}

void SettingsMenuController::PreviousTextSizeClicked() {
  StepTextSize(-1);
}

void SettingsMenuController::StepSoundVolume(int step) {
  engine::SoundPlayer* player = engine::SoundPlayer::Current();
  if (player == nullptr) return;
  // From the nearest step, so a stored 0.83 moves to 0.9 or 0.8 and the row always shows whole tenths.
  const int steps = static_cast<int>(std::lround(1.0f / GameSettings::kSoundVolumeStep));
  // The volume becomes a whole number of steps. With a step of 0.1 there are 10, and 0.83 * 10 =
  // 8.3 rounds to 8. Rounding matters also for stored tenths: a product just under 7 would be cut
  // to 6 by a plain cast.
  const int at = static_cast<int>(std::lround(player->Volume() * static_cast<float>(steps)));
  // Clamped where the other rows wrap, so a press at full volume does not jump to silence. From 8
  // a step up gives 9 / 10 = 0.9, and from 10 it stays at 10. Dividing a whole number afresh keeps
  // float errors from adding up over many presses.
  player->SetVolume(static_cast<float>(std::clamp(at + step, 0, steps)) / static_cast<float>(steps));
  RefreshTexts();
}

void SettingsMenuController::StepTextSize(int step) {
  const auto& percents = GameSettings::kTextSizePercents;
  const int at = IndexOf(percents, GameSettings::TextSizePercent());
  // The table size is cast to int because Wrapped needs signed arithmetic: a step of -1 in an
  // unsigned type would turn into a huge number.
  GameSettings::SetTextSizePercent(percents[Wrapped(at, step, static_cast<int>(percents.size()))]);
  RefreshTexts();
}

void SettingsMenuController::StepGameSpeed(int step) {
  const auto& speeds = GameSettings::kGameSpeeds;
  // The time scale in use may lie between the offered speeds, and IndexOf matches exactly, so it
  // is snapped to the nearest offered speed before the search.
  const int at = IndexOf(speeds, GameSettings::NearestGameSpeed(GlobalVars::gameSpeedTimeScale));
  GameSettings::SetGameSpeed(speeds[Wrapped(at, step, static_cast<int>(speeds.size()))]);
  RefreshTexts();
}

void SettingsMenuController::StepLanguage(int step) {
  // The enum value itself serves as the index, so no search is needed; the languages are cycled in
  // the order the enum declares them.
  const int at = static_cast<int>(GlobalVars::languageChoosed);
  GameSettings::SetLanguage(static_cast<LanguagesAvailable>(Wrapped(at, step, kLanguageCount)));
  RefreshTexts();
}

void SettingsMenuController::StepScreenScale(int step) {
  const auto& percents = GameSettings::kScreenScalePercents;
  // Snapped first for the same reason as the game speed: a percent outside the table would
  // otherwise count as the first entry.
  const int at = IndexOf(percents, GameSettings::NearestScreenScalePercent(GlobalVars::screenScalePercent));
  GameSettings::SetScreenScalePercent(percents[Wrapped(at, step, static_cast<int>(percents.size()))]);
  RefreshTexts();
}

// Rewrites the whole set of rows whichever one changed, so handlers need not know which label
// belongs to them. It changes no setting and can be called at any time.
void SettingsMenuController::RefreshTexts() {
  // The cast drops a fraction, so this text suits whole speeds: 2.0 reads as 2, and an offered 1.5
  // would read as 1.
  const int speed = static_cast<int>(GameSettings::NearestGameSpeed(GlobalVars::gameSpeedTimeScale));
  SetText(gameSpeedText, std::to_string(speed) + "\u00D7");
  SetText(languageText, SpacedName(ToString(GlobalVars::languageChoosed)));
  SetText(screenScaleText,
          ScreenScaleName(GameSettings::NearestScreenScalePercent(GlobalVars::screenScalePercent)));
  SetText(analyticsText, OnOff(GameSettings::IsAnalyticsFileOn()));
  const engine::SoundPlayer* player = engine::SoundPlayer::Current();
  // With no player the row shows the default volume and the mute row below reads Off, so neither
  // label is left blank.
  const float volume = player != nullptr ? player->Volume() : engine::SoundPlayer::kDefaultVolume;
  // Rounded because a tenth such as 0.9 has no exact float form; a product just under 90 still
  // reads 90 and not 89.
  SetText(soundVolumeText, Percent(static_cast<int>(std::lround(volume * 100))));
  SetText(soundMutedText, OnOff(player != nullptr && player->IsMuted()));
  SetText(damageNumbersText, OnOff(GameSettings::IsSwitchOn(GameSettings::kDamageNumbersKey)));
  SetText(paletteText, PaletteName(GameSettings::Palette()));
  SetText(textSizeText, Percent(GameSettings::TextSizePercent()));
}
