#pragma once
// An image in memory (an SDL surface) and its copies uploaded to the renderers that drew it.
// The surface is kept in 32-bit RGBA so that pixels read back the same on every backend.
#include <memory>
#include <utility>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture {
 public:
  // Takes ownership of `surface` (any format); null when it is null or cannot be converted.
  static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return _width; }
  int height() const { return _height; }
  SDL_Surface* surface() const { return _surface; }

  // The copy on `renderer`, uploaded on first use; null when the upload fails.
  SDL_Texture* For(SDL_Renderer* renderer);
  // Destroys every texture's copy on `renderer`; backends call it before they destroy the renderer.
  static void ReleaseAllFor(SDL_Renderer* renderer);

 private:
  explicit Texture(SDL_Surface* rgbaSurface);
  void Release(SDL_Renderer* renderer);

  SDL_Surface* _surface;
  int _width;
  int _height;
  std::vector<std::pair<SDL_Renderer*, SDL_Texture*>> _uploads;  // usually one: the running backend
};

}  // namespace engine
