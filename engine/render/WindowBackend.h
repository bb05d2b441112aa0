#pragma once
// Draws into a resizable, high-DPI aware desktop window (540 × 960 portrait unless told otherwise, made
// smaller to fit the screen it opens on). Present waits for vertical sync when it is on, and for the target
// frame rate when one is set, or for 60 frames a second when neither paces it; it first applies what the
// game last asked of FramePacing.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/FrameLimiter.h"
#include "engine/render/RenderBackend.h"

struct SDL_Window;

namespace engine {

struct WindowSettings {
  std::string title = "Satchel Siege";
  int width = 540;  // points; a high-DPI screen gives more pixels
  int height = 960;
  bool verticalSync = true;
  // Refuse SDL's stand-in drivers that draw to nowhere ("offscreen", "dummy"), which it falls back to when
  // no display answers, unless SDL_VIDEODRIVER asks for one by name.
  bool requireDisplay = false;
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
  bool verticalSyncActive() const { return _verticalSyncActive; }
  // The rate Present holds to now (see FrameLimiter::RateFor).
  int heldFrameRate() const { return _limiter.rate(); }

 private:
  WindowBackend() = default;
  void ApplyFramePacing();
  void WaitForFrameSlot();
  void UpdateHeldRate() { _limiter.SetRate(FrameLimiter::RateFor(_targetFrameRate, _verticalSyncActive)); }

  SDL_Window* _window = nullptr;
  int _targetFrameRate = 0;
  bool _verticalSyncActive = false;  // what the renderer reports, not what was asked
  FrameLimiter _limiter;
  int _pacingRevision = 0;  // the FramePacing revision last applied
};

}  // namespace engine
