/*
 * Turns requests for effects into calls on an output, gated by volume, mute and a per-effect count
 * of voices in the current frame. Changing the volume or mute updates the member first, then the
 * store if there is one, then the voices already sounding. The static entry point forwards to one
 * registered player, which it does not own.
 */
#include "engine/audio/SoundPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioOutput.h"
#include "engine/core/StaticResets.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsStore.h"

namespace engine {
namespace {

SoundPlayer* currentPlayer = nullptr;
const StaticResets::Registrar kReset{[] { currentPlayer = nullptr; }};

// A stored volume from an older or edited file may be anything; NaN falls back to the default.
float SaneVolume(float volume) {
  // NaN compares false with both bounds, so std::clamp would let it through.
  if (std::isnan(volume)) return SoundPlayer::kDefaultVolume;
  return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

SoundPlayer::SoundPlayer(AudioOutput* output, SettingsStore* settings)
    : _output(output), _settings(settings) {
  if (_settings != nullptr) {
    _volume = SaneVolume(_settings->GetFloat(kVolumeKey, kDefaultVolume));
    _muted = _settings->GetInt(kMutedKey, 0) != 0;
  }
  ApplyToPlaying();
}

SoundPlayer::~SoundPlayer() {
  // Another player may have become current since, and that one must stay registered.
  if (currentPlayer == this) currentPlayer = nullptr;
}

SoundPlayer* SoundPlayer::Current() {
  return currentPlayer;
}

void SoundPlayer::SetCurrent(SoundPlayer* player) {
  currentPlayer = player;
}

void SoundPlayer::PlayEffect(std::string_view effect) {
  if (currentPlayer != nullptr) currentPlayer->Play(effect);
}

bool SoundPlayer::Play(std::string_view effect) {
  if (_output == nullptr || AudibleVolume() <= 0.0f) return false;
  auto found = _voicesThisFrame.find(effect);
  if (found == _voicesThisFrame.end())
    found = _voicesThisFrame.emplace(std::string(effect), FrameVoices{}).first;
  FrameVoices& voices = found->second;
  // The count restarts lazily, when the effect is next asked for in a new frame. With a limit of
  // 3, a fourth start in the same frame returns false.
  if (voices.frameCount != Time::frameCount()) voices = {Time::frameCount(), 0};
  if (voices.voices >= _voiceLimit) return false;
  if (!_output->Play(effect, AudibleVolume())) return false;
  // Counted only after the output accepts, so a refused start uses up no voice.
  ++voices.voices;
  return true;
}

void SoundPlayer::SetVolume(float volume) {
  _volume = SaneVolume(volume);
  if (_settings != nullptr) _settings->SetFloat(kVolumeKey, _volume);
  ApplyToPlaying();
}

void SoundPlayer::SetMuted(bool muted) {
  _muted = muted;
  if (_settings != nullptr) _settings->SetInt(kMutedKey, muted ? 1 : 0);
  ApplyToPlaying();
}

void SoundPlayer::SetVoiceLimit(int voicesPerFrame) {
  _voiceLimit = std::max(1, voicesPerFrame);
}

void SoundPlayer::ApplyToPlaying() {
  if (_output != nullptr) _output->SetVolumeOfPlaying(AudibleVolume());
}

}  // namespace engine
