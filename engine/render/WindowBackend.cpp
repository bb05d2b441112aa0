#include "engine/render/WindowBackend.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/FramePacing.h"

namespace engine {

std::unique_ptr<WindowBackend> WindowBackend::Create(const WindowSettings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("Window: SDL video could not start: {}", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<WindowBackend> backend(new WindowBackend());
  backend->_window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                       settings.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (backend->_window == nullptr) {
    Log::Error("Window: cannot open a {}x{} window: {}", settings.width, settings.height, SDL_GetError());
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
  _nextFrameAt = 0;
}

void WindowBackend::SetVerticalSync(bool on) {
  if (SDL_RenderSetVSync(sdlRenderer(), on ? 1 : 0) != 0) {
    Log::Warning("Window: vertical sync cannot be turned {}: {}", on ? "on" : "off", SDL_GetError());
  }
}

void WindowBackend::ApplyFramePacing() {
  if (_pacingRevision == FramePacing::revision()) return;
  _pacingRevision = FramePacing::revision();
  SetVerticalSync(FramePacing::verticalSync());
  SetTargetFrameRate(FramePacing::targetFrameRate());
}

void WindowBackend::WaitForFrameSlot() {
  if (_targetFrameRate <= 0) return;
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t frameTicks = frequency / static_cast<uint64_t>(_targetFrameRate);
  const uint64_t now = SDL_GetPerformanceCounter();
  // After a long stall (a dragged window, a breakpoint) start afresh instead of rushing to catch up.
  if (_nextFrameAt == 0 || now > _nextFrameAt + frameTicks) _nextFrameAt = now;
  if (_nextFrameAt > now) {
    SDL_Delay(static_cast<Uint32>((_nextFrameAt - now) * 1000 / frequency));
  }
  _nextFrameAt += frameTicks;
}

}  // namespace engine
