#pragma once
// Where sound effects end up: SDL2_mixer's device (MixerAudio) or a recording for tests (RecordingAudio).
// SoundPlayer decides what is played and how loud; an output only plays it.
#include <string_view>

namespace engine {

class AudioOutput {
 public:
  virtual ~AudioOutput();

  // Starts one voice of the effect (a resource path, "Sounds/Roll") at `volume` from 0 to 1; false when it
  // cannot (no such sound, every voice busy).
  virtual bool Play(std::string_view effect, float volume) = 0;
  // Sets the volume of the voices sounding now, so a volume or mute change is heard at once.
  virtual void SetVolumeOfPlaying(float volume) = 0;
};

}  // namespace engine
