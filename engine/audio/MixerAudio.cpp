#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;  // samples per mix: about 23 ms of latency
// The silent driver sleeps a whole mix between mixes, and closing waits for that sleep to end: a short mix
// keeps a headless run's exit from waiting up to 23 ms on a device nobody hears.
constexpr int kSilentChunkSize = 128;

// Starts SDL's audio with the driver SDL picks (or the one asked for) and opens the mixer on it.
bool StartAudio(const char* driverHint, int chunkSize) {
  if (driverHint != nullptr) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driverHint, SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, chunkSize) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(bool silent) {
  bool started = !silent && StartAudio(nullptr, kChunkSize);
  if (!silent && !started)
    Log::Info("Sound: no audio device ({}); playing on the silent driver", SDL_GetError());
  if (!started) started = StartAudio("dummy", kSilentChunkSize);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!started) {
    Log::Warning("Sound: SDL audio could not start ({}); the game plays no sound", SDL_GetError());
    return nullptr;
  }
  Mix_AllocateChannels(kVoices);
  return std::unique_ptr<MixerAudio>(new MixerAudio());
}

MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  for (auto& [effect, chunk] : _chunks)
    if (chunk != nullptr) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::Play(std::string_view effect, float volume) {
  Mix_Chunk* chunk = Chunk(effect);
  if (chunk == nullptr) return false;
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) return false;  // every voice is busy: this one is dropped
  Mix_Volume(channel, MixerVolume(volume));
  return true;
}

void MixerAudio::SetVolumeOfPlaying(float volume) {
  Mix_Volume(-1, MixerVolume(volume));
}

std::string MixerAudio::DriverName() const {
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver != nullptr ? driver : "";
}

int MixerAudio::PlayingVoices() const {
  return Mix_Playing(-1);
}

Mix_Chunk* MixerAudio::Chunk(std::string_view effect) {
  if (const auto found = _chunks.find(effect); found != _chunks.end()) return found->second;
  Mix_Chunk* chunk = nullptr;
  if (const auto bytes = Resources::LoadBytes(effect, {".wav"})) {
    // Closed here, not by the mixer: SDL_mixer 2.6 leaves the stream open when it cannot decode it.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    chunk = stream != nullptr ? Mix_LoadWAV_RW(stream, 0) : nullptr;
    if (stream != nullptr) SDL_RWclose(stream);
    if (chunk == nullptr) Log::Warning("Sound \"{}\" could not be decoded: {}", effect, Mix_GetError());
  } else {
    Log::Info("Sound \"{}\" not found; it stays silent", effect);
  }
  _chunks.emplace(std::string(effect), chunk);
  return chunk;
}

}  // namespace engine
