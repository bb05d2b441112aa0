#pragma once
// Draws into a resizable, high-DPI aware desktop window (540 × 960 portrait unless told otherwise, made
// smaller to fit the screen it opens on, or where the player left it last time). Present waits for vertical
// sync when it is on, and for the target frame rate when one is set, or for 60 frames a second when neither
// paces it; it first applies what the game last asked of FramePacing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/FrameLimiter.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/WindowFit.h"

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
  // Opens the window unseen until ShowAt, so a window moved to where the player left it never jumps.
  bool startHidden = false;
  // Resource path of the window's icon, a PNG or SVG sprite; empty keeps the desktop's default.
  std::string iconResource;
};

class WindowBackend : public RenderBackend {
 public:
  // Starts SDL's video subsystem; null, with the reason logged, when no window can be opened.
  static std::unique_ptr<WindowBackend> Create(const WindowSettings& settings = {});
  ~WindowBackend() override;

  SDL_Window* window() const { return _window; }
  // The window's area in points as the player left it; nothing while it is minimised or full-screen, which
  // is no size to open at next time.
  std::optional<WindowRect> CurrentArea() const;
  // Moves the window to where the player left it last time while that still fits a screen (else to the
  // first start's place, see PlaceWindow) and shows it.
  void ShowAt(std::optional<WindowRect> remembered);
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
  void SetIcon(const std::string& iconResource);
  void ApplyFramePacing();
  void WaitForFrameSlot();
  void UpdateHeldRate() { _limiter.SetRate(FrameLimiter::RateFor(_targetFrameRate, _verticalSyncActive)); }

  SDL_Window* _window = nullptr;
  WindowSize _askedSize{};  // points, before fitting to a screen
  int _targetFrameRate = 0;
  bool _verticalSyncActive = false;  // what the renderer reports, not what was asked
  FrameLimiter _limiter;
  int _pacingRevision = 0;  // the FramePacing revision last applied
};

}  // namespace engine
