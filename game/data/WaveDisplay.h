#pragma once
// The in-game screen's wave label and progress bar, as the wave spawner drives them.
namespace engine {
class Image;
}

class WaveDisplay {
 public:
  virtual ~WaveDisplay() = default;
  virtual void SetAllWaves(int allWaves) = 0;
  virtual void ResetWaveText() = 0;                 // hides, then shows wave 1 with an empty bar
  virtual void UpdateWaveText(int waveNumber) = 0;  // "Wave {0}/{1}", restarting the label's animation
  virtual engine::Image* WaveFillBar() = 0;         // null when the screen has none
};
