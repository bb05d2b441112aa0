#pragma once
// Turns the window's events into the engine's input feed and application events.
#include <functional>

namespace engine {
class Scene;
}

struct WindowEvents {
  bool quit = false;  // the close button or Escape
};

struct WindowInputRouting {
  // False while a replay plays: the player's mouse, keys and focus changes do not reach the game.
  bool feedGame = true;
  // Told of each pause and resume of the application, right after the scene hears of it.
  std::function<void(bool paused)> onApplicationPause;
};

// Drains SDL's event queue. Focus loss and minimising pause the application (OnApplicationPause(true)),
// regaining focus resumes it.
WindowEvents PumpWindowEvents(engine::Scene& scene, int pixelWidth, int pixelHeight,
                              const WindowInputRouting& routing = {});
