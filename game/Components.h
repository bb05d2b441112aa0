#pragma once
// Registers every game component with the engine's ComponentRegistry by its TypeName, so that templates
// and scenes can name them. Called once at start-up; calling it again is harmless. Defined in game/flow, the
// one folder that sees every subsystem.
void RegisterGameComponents();
