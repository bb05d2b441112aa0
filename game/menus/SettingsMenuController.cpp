#include "game/menus/SettingsMenuController.h"

#include <string>
#include <string_view>

#include "engine/core/FieldVisitor.h"
#include "engine/core/MethodVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameSettings.h"
#include "game/foundation/GlobalVars.h"

using BrindlewoodGames::GameSettings;
using BrindlewoodGames::GlobalVars;
using BrindlewoodGames::LanguagesAvailable;

namespace {

constexpr int kLanguageCount = static_cast<int>(EnumNames<LanguagesAvailable>::names.size());

// The index `step` places after `index` among `count` values, wrapping at either end.
int Wrapped(int index, int step, int count) {
  return ((index + step) % count + count) % count;
}

template <typename T, size_t N>
int IndexOf(const std::array<T, N>& values, T value) {
  for (size_t i = 0; i < N; ++i) {
    if (values[i] == value) return static_cast<int>(i);
  }
  return 0;
}

const char* ScreenScaleName(int percent) {
  if (percent < GameSettings::kLayoutScreenScalePercent) return "Small";
  if (percent > GameSettings::kLayoutScreenScalePercent) return "Large";
  return "Normal";
}

// "ChineseSimplified" reads "Chinese Simplified".
std::string SpacedName(std::string_view name) {
  std::string spaced;
  for (const char c : name) {
    if (!spaced.empty() && c >= 'A' && c <= 'Z') spaced += ' ';
    spaced += c;
  }
  return spaced;
}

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
}

void SettingsMenuController::Awake() {
  GlobalVars::LoadGameData();
  GameSettings::Apply();
  Bind(gameSpeedPreviousButton, &SettingsMenuController::PreviousGameSpeedClicked);
  Bind(gameSpeedNextButton, &SettingsMenuController::NextGameSpeedClicked);
  Bind(languagePreviousButton, &SettingsMenuController::PreviousLanguageClicked);
  Bind(languageNextButton, &SettingsMenuController::NextLanguageClicked);
  Bind(screenScalePreviousButton, &SettingsMenuController::PreviousScreenScaleClicked);
  Bind(screenScaleNextButton, &SettingsMenuController::NextScreenScaleClicked);
  Bind(analyticsPreviousButton, &SettingsMenuController::AnalyticsSwitchClicked);
  Bind(analyticsNextButton, &SettingsMenuController::AnalyticsSwitchClicked);
}

void SettingsMenuController::OnEnable() {
  RefreshTexts();
}

void SettingsMenuController::Bind(const engine::Ref<engine::Button>& button,
                                  void (SettingsMenuController::*handler)()) {
  if (!button) return;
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
  GameSettings::SetAnalyticsFileOn(!GameSettings::IsAnalyticsFileOn());
  RefreshTexts();
}

void SettingsMenuController::StepGameSpeed(int step) {
  const auto& speeds = GameSettings::kGameSpeeds;
  const int at = IndexOf(speeds, GameSettings::NearestGameSpeed(GlobalVars::gameSpeedTimeScale));
  GameSettings::SetGameSpeed(speeds[Wrapped(at, step, static_cast<int>(speeds.size()))]);
  RefreshTexts();
}

void SettingsMenuController::StepLanguage(int step) {
  const int at = static_cast<int>(GlobalVars::languageChoosed);
  GameSettings::SetLanguage(static_cast<LanguagesAvailable>(Wrapped(at, step, kLanguageCount)));
  RefreshTexts();
}

void SettingsMenuController::StepScreenScale(int step) {
  const auto& percents = GameSettings::kScreenScalePercents;
  const int at = IndexOf(percents, GameSettings::NearestScreenScalePercent(GlobalVars::screenScalePercent));
  GameSettings::SetScreenScalePercent(percents[Wrapped(at, step, static_cast<int>(percents.size()))]);
  RefreshTexts();
}

void SettingsMenuController::RefreshTexts() {
  const int speed = static_cast<int>(GameSettings::NearestGameSpeed(GlobalVars::gameSpeedTimeScale));
  SetText(gameSpeedText, std::to_string(speed) + "\u00D7");
  SetText(languageText, SpacedName(ToString(GlobalVars::languageChoosed)));
  SetText(screenScaleText,
          ScreenScaleName(GameSettings::NearestScreenScalePercent(GlobalVars::screenScalePercent)));
  SetText(analyticsText, GameSettings::IsAnalyticsFileOn() ? "On" : "Off");
}
