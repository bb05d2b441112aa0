#pragma once
// An audio output that keeps every effect it is asked to play, in order, for tests.
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

struct PlayedSound {
  std::string effect;
  float volume;    // 0 to 1, as the player asked
  int frameCount;  // Time::frameCount() when it was played
};

class RecordingAudio : public AudioOutput {
 public:
  bool Play(std::string_view effect, float volume) override;
  void SetVolumeOfPlaying(float volume) override { _playingVolume = volume; }

  const std::vector<PlayedSound>& Played() const { return _played; }
  // The effects' names alone, in the order played.
  std::vector<std::string> Effects() const;
  // What the last volume change asked of the voices sounding; 1 until one comes.
  float PlayingVolume() const { return _playingVolume; }
  void Clear() { _played.clear(); }

 private:
  std::vector<PlayedSound> _played;
  float _playingVolume = 1.0f;
};

}  // namespace engine
