#pragma once
// Plays the game's sound effects: game code asks by resource path (SoundPlayer::PlayEffect("Sounds/Roll"))
// and the current player decides whether and how loud. Each effect starts at most a few voices per frame,
// so a battle of thousands of units does not play thousands of hits at once. The volume and the mute
// switch live in the settings store, are read at start and apply at once, to the voices sounding too.
//
//   SoundPlayer player(output, &settings);   // output may be null: nothing sounds, nothing fails
//   SoundPlayer::SetCurrent(&player);
//   SoundPlayer::PlayEffect("Sounds/Merge");
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class AudioOutput;
class SettingsStore;

class SoundPlayer {
 public:
  static constexpr const char* kVolumeKey = "soundVolume";  // float, 0 to 1
  static constexpr const char* kMutedKey = "soundMuted";    // 1 muted, 0 not
  static constexpr float kDefaultVolume = 0.8f;
  static constexpr int kDefaultVoiceLimit = 3;  // voices one effect may start in one frame

  // Neither is owned. Without a store the settings are the defaults and are not kept.
  SoundPlayer(AudioOutput* output, SettingsStore* settings);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // The process-wide player; may be null. Cleared when that player is destroyed.
  static SoundPlayer* Current();
  static void SetCurrent(SoundPlayer* player);
  // Plays through the current player, if there is one.
  static void PlayEffect(std::string_view effect);

  // False when nothing starts: muted, silent, over this frame's voice limit, or refused by the output.
  bool Play(std::string_view effect);

  // Clamped to 0..1; stored in the settings and applied to the voices sounding now.
  void SetVolume(float volume);
  float Volume() const { return _volume; }
  void SetMuted(bool muted);
  bool IsMuted() const { return _muted; }
  // Voices each effect may start in one frame (at least 1).
  void SetVoiceLimit(int voicesPerFrame);
  int VoiceLimit() const { return _voiceLimit; }

 private:
  struct FrameVoices {
    int frameCount = -1;
    int voices = 0;
  };

  float AudibleVolume() const { return _muted ? 0.0f : _volume; }
  void ApplyToPlaying();

  AudioOutput* _output;
  SettingsStore* _settings;
  float _volume = kDefaultVolume;
  bool _muted = false;
  int _voiceLimit = kDefaultVoiceLimit;
  std::map<std::string, FrameVoices, std::less<>> _voicesThisFrame;  // by effect
};

}  // namespace engine
