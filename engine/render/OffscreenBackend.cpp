#include "engine/render/OffscreenBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/FileWriter.h"

namespace engine {
namespace {

// What IMG_SavePNG_RW writes, collected in memory.
struct MemoryStream {
  std::string bytes;
  std::size_t position = 0;
};

MemoryStream& StreamOf(SDL_RWops* ops) {
  return *static_cast<MemoryStream*>(ops->hidden.unknown.data1);
}

SDL_RWops* OpenMemoryStream(MemoryStream& stream) {
  SDL_RWops* ops = SDL_AllocRW();
  if (ops == nullptr) return nullptr;
  ops->type = SDL_RWOPS_UNKNOWN;
  ops->hidden.unknown.data1 = &stream;
  ops->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(StreamOf(self).bytes.size()); };
  ops->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    MemoryStream& at = StreamOf(self);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(at.position)
                                                : static_cast<Sint64>(at.bytes.size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    at.position = static_cast<std::size_t>(base + offset);
    return base + offset;
  };
  ops->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  ops->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    MemoryStream& at = StreamOf(self);
    const std::size_t length = size * count;
    if (at.bytes.size() < at.position + length) at.bytes.resize(at.position + length);
    std::memcpy(at.bytes.data() + at.position, data, length);
    at.position += length;
    return count;
  };
  ops->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return ops;
}

}  // namespace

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
    return nullptr;
  }
  backend->Adopt(renderer);
  return backend;
}

OffscreenBackend::~OffscreenBackend() {
  DestroyRenderer();
  if (_surface != nullptr) SDL_FreeSurface(_surface);
}

void OffscreenBackend::Present() {
  SDL_RenderFlush(sdlRenderer());
}

Rgba8 OffscreenBackend::ReadPixel(int x, int y) const {
  SDL_RenderFlush(sdlRenderer());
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
  // Encoded in memory first: SDL's own file stream does not report a failed write or close, which left
  // truncated screenshots behind as if they had been written.
  MemoryStream encoded;
  if (IMG_SavePNG_RW(_surface, OpenMemoryStream(encoded), /*freedst=*/1) != 0) {
    Log::Error("Offscreen: cannot encode screenshot \"{}\": {}", file.string(), IMG_GetError());
    return false;
  }
  std::string error;
  if (!WriteWholeFile(file, encoded.bytes, error)) {
    Log::Error("Offscreen: cannot write screenshot \"{}\": {}", file.string(), error);
    return false;
  }
  return true;
}

}  // namespace engine
