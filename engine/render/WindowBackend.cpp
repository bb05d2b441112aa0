/*
 * Opens an SDL window with a renderer and paces the frames shown in it. Create starts video, picks
 * an area, then makes the window and its renderer, and the destructor undoes these steps in
 * reverse, also when Create gives up halfway. Each frame, Present picks up changed pacing wishes,
 * shows the picture and then sleeps off what is left of the frame's slot. The held rate depends on
 * both the target rate and the actual vertical sync state, so it is worked out again whenever
 * either is set.
 */
#include "engine/render/WindowBackend.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

bool DrawsToNowhere(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

// Why SDL found no display, in the player's terms.
std::string NoDisplayReason() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as unset.
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0'))
    return "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
  // With both variables set the list reads like "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0".
  std::string names;
  if (x11 != nullptr && *x11 != '\0') names += std::string("DISPLAY=") + x11;
  if (wayland != nullptr && *wayland != '\0')
    names += (names.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
  return "the display does not answer (" + names + ")";
}

// A failed query counts as vertical sync being off.
bool VerticalSyncActive(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

std::vector<WindowRect> UsableScreens() {
  std::vector<WindowRect> screens;
  const int count = SDL_GetNumVideoDisplays();
  for (int index = 0; index < count; ++index) {
    SDL_Rect usable{};
    // A display that cannot be measured is left out, so the list may be shorter than the count. On
    // an error the count is negative and the loop does not run.
    if (SDL_GetDisplayUsableBounds(index, &usable) == 0)
      screens.push_back({usable.x, usable.y, usable.w, usable.h});
  }
  return screens;
}

// The window's area in points: where the player left it when that still fits a screen, else the asked size
// made smaller in its own shape to fit the first screen, centred there.
WindowRect AreaForScreens(WindowSize asked, std::optional<WindowRect> remembered) {
  const std::vector<WindowRect> screens = UsableScreens();
  if (const auto area = PlaceWindow(asked, remembered, screens)) return *area;
  // With no screen known there is nothing to fit to, so SDL is asked to centre the window at the
  // full asked size.
  return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, asked.width, asked.height};
}

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::Create(const WindowSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("Window: SDL video could not start: {}", SDL_GetError());
    return nullptr;
  }
  // Made only after video has started, since its destructor stops video: every later return undoes
  // the start, while the failed start above has nothing to undo.
  std::unique_ptr<WindowBackend> backend(new WindowBackend());
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* askedDriver = std::getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER unset, or set to "x11", ending up on "dummy" is refused; with it set to
  // "dummy" the same driver is accepted. A null driver name turns into an empty string and fails
  // the first test, which keeps the null out of the string comparison.
  if (settings.requireDisplay && DrawsToNowhere(driver != nullptr ? driver : "") &&
      (askedDriver == nullptr || std::string_view(askedDriver) != driver)) {
    Log::Error("Window: no display to open a window on: {}", NoDisplayReason());
    return nullptr;  // the destructor stops the video subsystem again
  }
  backend->_askedSize = {settings.width, settings.height};
  // Nothing is remembered at this point; ShowAt moves the window later if there is an earlier
  // place to go back to.
  const WindowRect area = AreaForScreens(backend->_askedSize, std::nullopt);
  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (settings.startHidden ? SDL_WINDOW_HIDDEN : 0);
  backend->_window = SDL_CreateWindow(settings.title.c_str(), area.x, area.y, area.width, area.height, flags);
  if (backend->_window == nullptr) {
    Log::Error("Window: cannot open a {}x{} window: {}", area.width, area.height, SDL_GetError());
    return nullptr;  // the destructor stops the video subsystem again
  }
  backend->SetIcon(settings.iconResource);
  const Uint32 vsync = settings.verticalSync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* renderer = SDL_CreateRenderer(backend->_window, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (renderer == nullptr) {
    Log::Warning("Window: no accelerated renderer ({}); drawing in software", SDL_GetError());
    // The fallback does not ask for vertical sync, so the state is read from the finished renderer
    // below instead of from the settings.
    renderer = SDL_CreateRenderer(backend->_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer == nullptr) {
    Log::Error("Window: no renderer for the window: {}", SDL_GetError());
    return nullptr;
  }
  backend->Adopt(renderer);
  backend->_pacingRevision = FramePacing::revision();  // the window's own settings until the game asks
  backend->_verticalSyncActive = VerticalSyncActive(renderer);
  // Must follow the vertical sync query, whose result it uses.
  backend->UpdateHeldRate();
  return backend;
}

WindowBackend::~WindowBackend() {
  // The renderer draws into the window and the window belongs to the video subsystem, so they go
  // in this order.
  DestroyRenderer();
  if (_window != nullptr) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<WindowRect> WindowBackend::CurrentArea() const {
  constexpr Uint32 kNoSizeToKeep =
      SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Any one of these flags is enough to report no area.
  if ((SDL_GetWindowFlags(_window) & kNoSizeToKeep) != 0) return std::nullopt;
  WindowRect area{};
  SDL_GetWindowPosition(_window, &area.x, &area.y);
  SDL_GetWindowSize(_window, &area.width, &area.height);
  return area;
}

void WindowBackend::ShowAt(std::optional<WindowRect> remembered) {
  // Starts from the unfitted size, so the fit is worked out anew for the screens connected now.
  const WindowRect area = AreaForScreens(_askedSize, remembered);
  SDL_SetWindowSize(_window, area.width, area.height);
  SDL_SetWindowPosition(_window, area.x, area.y);
  SDL_ShowWindow(_window);
}

void WindowBackend::SetIcon(const std::string& iconResource) {
  if (iconResource.empty()) return;
  // 128 points is plenty for a title bar and a task switcher; the SVG is drawn at that size.
  constexpr int kIconSize = 128;
  const std::shared_ptr<Texture> icon = Resources::LoadTexture(iconResource, kIconSize);
  if (!icon) return;  // the loader has said why; the desktop's default icon stays
  // SDL keeps its own copy of the icon, so the texture may be released after this.
  SDL_SetWindowIcon(_window, icon->surface());
}

void WindowBackend::Present() {
  // Comes first, so that a change the game made during this frame already governs this present and
  // the wait after it.
  ApplyFramePacing();
  SDL_RenderPresent(sdlRenderer());
  WaitForFrameSlot();
}

void WindowBackend::SetTargetFrameRate(int framesPerSecond) {
  _targetFrameRate = framesPerSecond;
  UpdateHeldRate();
}

void WindowBackend::SetVerticalSync(bool on) {
  if (SDL_RenderSetVSync(sdlRenderer(), on ? 1 : 0) != 0) {
    Log::Warning("Window: vertical sync cannot be turned {}: {}", on ? "on" : "off", SDL_GetError());
  }
  // Read back even when the call failed, because the renderer may still be in its earlier state
  // and the held rate must match what it really does.
  _verticalSyncActive = VerticalSyncActive(sdlRenderer());
  UpdateHeldRate();
}

void WindowBackend::ApplyFramePacing() {
  // Frames on which the game asked for nothing new end here, without touching the renderer.
  if (_pacingRevision == FramePacing::revision()) return;
  _pacingRevision = FramePacing::revision();
  // Each setter works out the held rate from both values, so the rate is right once the second one
  // has run.
  SetVerticalSync(FramePacing::verticalSync());
  SetTargetFrameRate(FramePacing::targetFrameRate());
}

void WindowBackend::WaitForFrameSlot() {
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t wait = _limiter.TicksToWait(SDL_GetPerformanceCounter(), frequency);
  // Multiplying first keeps the fraction of a second: 83,000 ticks at 10,000,000 a second give 8
  // ms, where dividing first would give 0. The part below a millisecond is not slept.
  if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000 / frequency));
}

}  // namespace engine
