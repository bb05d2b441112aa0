#pragma once
// Registers every game component type with the engine's component registry, so templates and scenes can
// name them. Safe to call more than once.
void RegisterGameComponents();
