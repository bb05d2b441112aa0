/*
 * Registers a static reset that sets the playing flag to true.
 */
#include "engine/core/Application.h"

#include "engine/core/StaticResets.h"

namespace {
const engine::StaticResets::Registrar kReset{[] { engine::Application::SetPlaying(true); }};
}  // namespace
