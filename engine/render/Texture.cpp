/*
 * Keeps each image as one RGBA surface and uploads it to a renderer the first time that renderer
 * asks. The constructor and destructor keep a set of live textures, through which ReleaseAllFor
 * reaches the copies of a renderer that is going away. That call has to come before the renderer
 * is destroyed: SDL frees a renderer's textures along with it, and the pointers left in `_uploads`
 * would dangle.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Every live texture, so that a backend going away can drop the uploads it owns.
std::unordered_set<Texture*>& LiveTextures() {
  static std::unordered_set<Texture*> textures;
  return textures;
}

}  // namespace

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
  if (surface == nullptr) return nullptr;
  SDL_Surface* rgba = surface;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed whether or not the conversion worked, because the caller gave up the surface when it
    // made the call.
    SDL_FreeSurface(surface);
    if (rgba == nullptr) {
      Log::Error("Texture: cannot convert image to RGBA: {}", SDL_GetError());
      return nullptr;
    }
  }
  // std::make_shared cannot reach the private constructor.
  return std::shared_ptr<Texture>(new Texture(rgba));
}

Texture::Texture(SDL_Surface* rgbaSurface)
    : _surface(rgbaSurface), _width(rgbaSurface->w), _height(rgbaSurface->h) {
  LiveTextures().insert(this);
}

Texture::~Texture() {
  LiveTextures().erase(this);
  for (auto& [renderer, texture] : _uploads) SDL_DestroyTexture(texture);
  SDL_FreeSurface(_surface);
}

SDL_Texture* Texture::For(SDL_Renderer* renderer) {
  for (auto& [owner, texture] : _uploads) {
    if (owner == renderer) return texture;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, _surface);
  if (texture == nullptr) {
    Log::Error("Texture: upload of a {}x{} image failed: {}", _width, _height, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  _uploads.emplace_back(renderer, texture);
  return texture;
}

void Texture::Release(SDL_Renderer* renderer) {
  auto upload =
      std::find_if(_uploads.begin(), _uploads.end(), [&](const auto& u) { return u.first == renderer; });
  // A texture not drawn on this renderer has no copy there.
  if (upload == _uploads.end()) return;
  SDL_DestroyTexture(upload->second);
  _uploads.erase(upload);
}

void Texture::ReleaseAllFor(SDL_Renderer* renderer) {
  // Release changes a texture's own uploads and not the set, so the loop stays valid.
  for (Texture* texture : LiveTextures()) texture->Release(renderer);
}

}  // namespace engine
