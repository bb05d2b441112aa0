/*
 * Holds the one out-of-line definition the audio output interface needs.
 */
#include "engine/audio/AudioOutput.h"

namespace engine {

// Every derived output's destructor calls this, so linking fails without it.
AudioOutput::~AudioOutput() = default;

}  // namespace engine
