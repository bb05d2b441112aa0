#pragma once
// Draws into a resizable, high-DPI aware desktop window (540 × 960 portrait unless told otherwise).
// Present waits for vertical sync when it is on, and for the target frame rate when one is set; it first
// applies what the game last asked of FramePacing.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

struct SDL_Window;

namespace engine {

struct WindowSettings {
  std::string title = "Satchel Siege";
  int width = 540;  // points; a high-DPI screen gives more pixels
  int height = 960;
  bool verticalSync = true;
};

class WindowBackend : public RenderBackend {
 public:
  // Starts SDL's video subsystem; null, with the reason logged, when no window can be opened.
  static std::unique_ptr<WindowBackend> Create(const WindowSettings& settings = {});
  ~WindowBackend() override;

  SDL_Window* window() const { return _window; }
  void Present() override;

  // Frames per second that Present holds to; 0 or less leaves pacing to vertical sync alone.
  void SetTargetFrameRate(int framesPerSecond);
  int targetFrameRate() const { return _targetFrameRate; }
  void SetVerticalSync(bool on);

 private:
  WindowBackend() = default;
  void ApplyFramePacing();
  void WaitForFrameSlot();

  SDL_Window* _window = nullptr;
  int _targetFrameRate = 0;
  uint64_t _nextFrameAt = 0;  // performance-counter ticks
  int _pacingRevision = 0;    // the FramePacing revision last applied
};

}  // namespace engine
