#include "engine/render/WindowBackend.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/FramePacing.h"
#include "engine/render/WindowFit.h"

namespace engine {
namespace {

bool DrawsToNowhere(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

// Why SDL found no display, in the player's terms.
std::string NoDisplayReason() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0'))
    return "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
  std::string names;
  if (x11 != nullptr && *x11 != '\0') names += std::string("DISPLAY=") + x11;
  if (wayland != nullptr && *wayland != '\0')
    names += (names.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
  return "the display does not answer (" + names + ")";
}

bool VerticalSyncActive(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

// The window's size in points: the asked size, made smaller in its own shape when the screen it opens on
// (the first display, where a centred window goes) cannot show it whole.
WindowSize SizeForScreen(const WindowSettings& settings) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {settings.width, settings.height};
  return FitWindowToScreen({settings.width, settings.height}, {usable.w, usable.h});
}

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::Create(const WindowSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("Window: SDL video could not start: {}", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<WindowBackend> backend(new WindowBackend());
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* askedDriver = std::getenv("SDL_VIDEODRIVER");
  if (settings.requireDisplay && DrawsToNowhere(driver != nullptr ? driver : "") &&
      (askedDriver == nullptr || std::string_view(askedDriver) != driver)) {
    Log::Error("Window: no display to open a window on: {}", NoDisplayReason());
    return nullptr;  // the destructor stops the video subsystem again
  }
  const WindowSize size = SizeForScreen(settings);
  backend->_window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                       size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (backend->_window == nullptr) {
    Log::Error("Window: cannot open a {}x{} window: {}", size.width, size.height, SDL_GetError());
    return nullptr;  // the destructor stops the video subsystem again
  }
  const Uint32 vsync = settings.verticalSync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* renderer = SDL_CreateRenderer(backend->_window, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (renderer == nullptr) {
    Log::Warning("Window: no accelerated renderer ({}); drawing in software", SDL_GetError());
    renderer = SDL_CreateRenderer(backend->_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer == nullptr) {
    Log::Error("Window: no renderer for the window: {}", SDL_GetError());
    return nullptr;
  }
  backend->Adopt(renderer);
  backend->_pacingRevision = FramePacing::revision();  // the window's own settings until the game asks
  backend->_verticalSyncActive = VerticalSyncActive(renderer);
  backend->UpdateHeldRate();
  return backend;
}

WindowBackend::~WindowBackend() {
  DestroyRenderer();
  if (_window != nullptr) SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowBackend::Present() {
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
  _verticalSyncActive = VerticalSyncActive(sdlRenderer());
  UpdateHeldRate();
}

void WindowBackend::ApplyFramePacing() {
  if (_pacingRevision == FramePacing::revision()) return;
  _pacingRevision = FramePacing::revision();
  SetVerticalSync(FramePacing::verticalSync());
  SetTargetFrameRate(FramePacing::targetFrameRate());
}

void WindowBackend::WaitForFrameSlot() {
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t wait = _limiter.TicksToWait(SDL_GetPerformanceCounter(), frequency);
  if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000 / frequency));
}

}  // namespace engine
