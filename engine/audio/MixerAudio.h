#pragma once
// Plays sound effects on SDL2_mixer. Effects are WAV files loaded by resource path through Resources (so
// they keep its confinement to the assets folder), once each, the first time they are played. Runs without
// a window use SDL's dummy audio driver, and so does a machine whose audio device does not open: the game
// never fails for want of sound.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace engine {

class MixerAudio : public AudioOutput {
 public:
  static constexpr int kVoices = 32;  // mixer channels: every effect sounding at once shares these

  // Opens the audio device, or SDL's dummy driver when `silent` or when no device opens. Null, with the
  // reason logged, only when even the dummy driver cannot start.
  static std::unique_ptr<MixerAudio> Open(bool silent);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool Play(std::string_view effect, float volume) override;
  void SetVolumeOfPlaying(float volume) override;
  // The SDL audio driver in use ("pulseaudio", "dummy", ...).
  std::string DriverName() const;
  // Voices sounding now.
  int PlayingVoices() const;

 private:
  MixerAudio() = default;
  // The decoded effect, or null when it is missing (remembered too, so a missing sound is told once).
  Mix_Chunk* Chunk(std::string_view effect);

  std::map<std::string, Mix_Chunk*, std::less<>> _chunks;
};

}  // namespace engine
