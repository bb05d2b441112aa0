#pragma once
// The in-game screen: the wave label with its progress bar, and the pause control with its key (Space).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/WaveDisplay.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}  // namespace engine

class InGameMenuController : public engine::Component, public WaveDisplay {
 public:
  static constexpr const char* kTypeName = "InGameMenuController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;
  void Awake() override;   // adds the game speed control from its template
  void Start() override;   // resets the wave label
  void Update() override;  // Space opens and closes the pause screen
  // The screen goes when the run does: a pause screen left open (paused in the seconds before the game-over
  // screen) must not greet the next run.
  void OnDisable() override;

  void SetAllWaves(int waves) override { allWaves = waves; }
  void ResetWaveText() override;
  void UpdateWaveText(int waveNumber) override;
  engine::Image* WaveFillBar() override;
  // Pauses the run and opens the pause screen.
  void PauseButtonClicked();
  // Space: the pause control while the pause screen is closed, its Resume while it is open. Nothing while
  // the main menu or the game-over screen shows (the fades in and out of a run included).
  void PauseKeyPressed();

  engine::Ref<engine::GameObject> PauseMenuPopUpHolder;
  engine::Ref<engine::GameObject> mainMenuHolder;       // Space does nothing while it shows
  engine::Ref<engine::GameObject> gameOverPopUpHolder;  // nor while this one does
  engine::Ref<engine::Text> waveText;
  engine::Ref<engine::Image> waveFillBar;
  engine::Ref<engine::Animator> waveTextAnimator;
  int allWaves = 0;
  std::string gameSpeedButtonPrefab;  // resource path of the speed control's template; empty: none
};
