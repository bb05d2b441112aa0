/*
 * Holds static pacing values whose setters each advance a shared revision.
 */
#include "engine/render/FramePacing.h"

#include "engine/core/StaticResets.h"

namespace engine {
namespace {

const StaticResets::Registrar kReset{&FramePacing::Reset};

}  // namespace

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
  // Counting on instead of zeroing keeps a backend's remembered revision from matching by chance.
  ++_revision;
}

}  // namespace engine
