#pragma once
// The engine's own component types, registered by name for templates and scenes. The application (and the
// tests and benchmarks that load templates) call this at start-up; it lives above every engine folder so that
// the data layer needs none of them.

namespace engine {

// Transform and the component types of the engine's modules; safe to call twice.
void RegisterEngineComponents();

}  // namespace engine
