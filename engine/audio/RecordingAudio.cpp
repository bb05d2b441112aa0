/*
 * Appends an entry for each play request, stamped with the current frame number, and returns names
 * as copies, so a later Clear leaves them intact.
 */
#include "engine/audio/RecordingAudio.h"

#include "engine/core/Time.h"

namespace engine {

bool RecordingAudio::Play(std::string_view effect, float volume) {
  _played.push_back({std::string(effect), volume, Time::frameCount()});
  return true;
}

std::vector<std::string> RecordingAudio::Effects() const {
  std::vector<std::string> effects;
  effects.reserve(_played.size());
  for (const PlayedSound& sound : _played) effects.push_back(sound.effect);
  return effects;
}

}  // namespace engine
