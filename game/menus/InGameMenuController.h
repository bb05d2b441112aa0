#pragma once
// The in-game screen: the wave label with its progress bar, and the pause control.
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
  void Start() override;  // resets the wave label

  void SetAllWaves(int waves) override { allWaves = waves; }
  void ResetWaveText() override;
  void UpdateWaveText(int waveNumber) override;
  engine::Image* WaveFillBar() override;
  // Pauses the run and opens the pause screen.
  void PauseButtonClicked();

  engine::Ref<engine::GameObject> PauseMenuPopUpHolder;
  engine::Ref<engine::Text> waveText;
  engine::Ref<engine::Image> waveFillBar;
  engine::Ref<engine::Animator> waveTextAnimator;
  int allWaves = 0;
};
