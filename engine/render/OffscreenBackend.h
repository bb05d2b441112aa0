#pragma once
// Draws in software onto a surface in memory: screenshots and pixel checks without a display (it needs
// no video subsystem, so SDL_VIDEODRIVER=dummy or none at all both work).
#include <filesystem>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

struct SDL_Surface;

namespace engine {

struct Rgba8 {
  unsigned char r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
};

class OffscreenBackend : public RenderBackend {
 public:
  // Null, with the reason logged, when the surface or renderer cannot be made.
  static std::unique_ptr<OffscreenBackend> Create(int width = 540, int height = 960);
  ~OffscreenBackend() override;

  // Finishes the queued drawing so the surface holds the frame.
  void Present() override;
  SDL_Surface* surface() const { return _surface; }
  // The pixel at screen point (x, y), origin at the lower-left corner; transparent black outside.
  Rgba8 ReadPixel(int x, int y) const;
  // Writes what has been drawn as a PNG; false, with the reason logged, when it cannot.
  bool SavePng(const std::filesystem::path& file) const;

 private:
  OffscreenBackend() = default;
  SDL_Surface* _surface = nullptr;
};

}  // namespace engine
