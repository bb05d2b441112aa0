/*
 * Renders through SDL's software renderer into a 32-bit surface the backend owns, then reads
 * pixels or encodes a PNG from that memory. Create makes the surface first and hands the renderer
 * drawing on it to the base class. SDL may queue draw calls, so presenting, reading and saving
 * each flush before the surface is used.
 */
#include "engine/render/OffscreenBackend.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/FileWriter.h"
#include "engine/render/PngEncoder.h"

namespace engine {
std::unique_ptr<OffscreenBackend> OffscreenBackend::Create(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Offscreen: invalid size {}x{}", width, height);
    return nullptr;
  }
  std::unique_ptr<OffscreenBackend> backend(new OffscreenBackend());
  backend->_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (backend->_surface == nullptr) {
    Log::Error("Offscreen: cannot make a {}x{} surface: {}", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(backend->_surface);
  if (renderer == nullptr) {
    Log::Error("Offscreen: no software renderer: {}", SDL_GetError());
    // Returning destroys the half-built backend, whose destructor copes with the missing renderer
    // and frees the surface.
    return nullptr;
  }
  backend->Adopt(renderer);
  return backend;
}

OffscreenBackend::~OffscreenBackend() {
  // The renderer draws into the surface, so it goes first; the base destructor's later call then
  // finds it null and does nothing.
  DestroyRenderer();
  if (_surface != nullptr) SDL_FreeSurface(_surface);
}

void OffscreenBackend::Present() {
  SDL_RenderFlush(sdlRenderer());
}

Rgba8 OffscreenBackend::ReadPixel(int x, int y) const {
  SDL_RenderFlush(sdlRenderer());
  // Rows are stored top down: in a surface 960 high, y 0 reads row 959.
  const int row = _surface->h - 1 - y;
  if (x < 0 || x >= _surface->w || row < 0 || row >= _surface->h) return {};
  Uint32 value = 0;
  std::memcpy(&value, static_cast<const unsigned char*>(_surface->pixels) + row * _surface->pitch + x * 4, 4);
  Rgba8 pixel;
  SDL_GetRGBA(value, _surface->format, &pixel.r, &pixel.g, &pixel.b, &pixel.a);
  return pixel;
}

bool OffscreenBackend::SavePng(const std::filesystem::path& file) const {
  SDL_RenderFlush(sdlRenderer());
  // Encoded in memory first and written whole: a failed write or close is reported, never left behind as a
  // truncated screenshot.
  std::string error;
  const std::string encoded = EncodePng(_surface, error);
  if (encoded.empty()) {
    Log::Error("Offscreen: cannot encode screenshot \"{}\": {}", file.string(), error);
    return false;
  }
  if (!WriteWholeFile(file, encoded, error)) {
    Log::Error("Offscreen: cannot write screenshot \"{}\": {}", file.string(), error);
    return false;
  }
  return true;
}

}  // namespace engine
