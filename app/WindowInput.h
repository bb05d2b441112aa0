#pragma once
// Turns the window's events into the engine's input feed and application events.
namespace engine {
class Scene;
}

struct WindowEvents {
  bool quit = false;  // the close button or Escape
};

// Drains SDL's event queue. Focus loss and minimising pause the application (OnApplicationPause(true)),
// regaining focus resumes it.
WindowEvents PumpWindowEvents(engine::Scene& scene, int pixelWidth, int pixelHeight);
