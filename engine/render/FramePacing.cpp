#include "engine/render/FramePacing.h"

namespace engine {

void FramePacing::SetTargetFrameRate(int framesPerSecond) {
  _targetFrameRate = framesPerSecond;
  ++_revision;
}

void FramePacing::SetVerticalSync(bool on) {
  _verticalSync = on;
  ++_revision;
}

void FramePacing::Reset() {
  _targetFrameRate = 0;
  _verticalSync = true;
  ++_revision;
}

}  // namespace engine
