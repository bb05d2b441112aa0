#pragma once
// The settings tab of the main menu: game speed, language, screen scale, sound volume and mute, the floating
// damage numbers, the colour palette, the text size and the local analytics file. Each row has a previous
// and a next control around the current value; a press changes the setting, puts it to work and saves it
// at once (GameSettings; the sound through engine::SoundPlayer, which keeps its own two settings).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class SettingsMenuController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "SettingsMenuController";

  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;
  // Makes sure the settings are loaded and applied (a scene without a LoadAndSaveGameData), binds the
  // controls.
  void Awake() override;
  // Shows the values as they are now (a progress reset may have changed them while the tab was closed).
  void OnEnable() override;

  engine::Ref<engine::Button> gameSpeedPreviousButton;
  engine::Ref<engine::Button> gameSpeedNextButton;
  engine::Ref<engine::Text> gameSpeedText;
  engine::Ref<engine::Button> languagePreviousButton;
  engine::Ref<engine::Button> languageNextButton;
  engine::Ref<engine::Text> languageText;
  engine::Ref<engine::Button> screenScalePreviousButton;
  engine::Ref<engine::Button> screenScaleNextButton;
  engine::Ref<engine::Text> screenScaleText;
  engine::Ref<engine::Button> analyticsPreviousButton;
  engine::Ref<engine::Button> analyticsNextButton;
  engine::Ref<engine::Text> analyticsText;
  engine::Ref<engine::Button> soundVolumePreviousButton;
  engine::Ref<engine::Button> soundVolumeNextButton;
  engine::Ref<engine::Text> soundVolumeText;
  engine::Ref<engine::Button> soundMutedPreviousButton;
  engine::Ref<engine::Button> soundMutedNextButton;
  engine::Ref<engine::Text> soundMutedText;
  engine::Ref<engine::Button> damageNumbersPreviousButton;
  engine::Ref<engine::Button> damageNumbersNextButton;
  engine::Ref<engine::Text> damageNumbersText;
  engine::Ref<engine::Button> palettePreviousButton;
  engine::Ref<engine::Button> paletteNextButton;
  engine::Ref<engine::Text> paletteText;
  engine::Ref<engine::Button> textSizePreviousButton;
  engine::Ref<engine::Button> textSizeNextButton;
  engine::Ref<engine::Text> textSizeText;

  // Each steps through the offered values and wraps at either end.
  void NextGameSpeedClicked();
  void PreviousGameSpeedClicked();
  void NextLanguageClicked();
  void PreviousLanguageClicked();
  void NextScreenScaleClicked();
  void PreviousScreenScaleClicked();
  // On to off and back; both controls of the row do it.
  void AnalyticsSwitchClicked();
  // A tenth louder or quieter, stopping at silence and at full volume; nothing without a sound player.
  void NextSoundVolumeClicked();
  void PreviousSoundVolumeClicked();
  // Switches, as the analytics one: both controls of a row flip it.
  void SoundMutedSwitchClicked();
  void DamageNumbersSwitchClicked();
  void PaletteSwitchClicked();
  void NextTextSizeClicked();
  void PreviousTextSizeClicked();

  void RefreshTexts();

 private:
  void StepGameSpeed(int step);
  void StepLanguage(int step);
  void StepScreenScale(int step);
  void StepSoundVolume(int step);
  void StepTextSize(int step);
  void Bind(const engine::Ref<engine::Button>& button, void (SettingsMenuController::*handler)());
};
