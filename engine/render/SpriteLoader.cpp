/*
 * Turns a resource path into a shared texture: the cache is asked first, then the bytes are
 * loaded, decoded into a surface and handed to Texture, which owns the surface from then on. Only
 * successes are cached, so a path that failed is looked up, and warned about, again at the next
 * call.
 */
#include "engine/render/SpriteLoader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace engine {
namespace {

using CacheKey = std::pair<std::string, int>;

std::map<CacheKey, std::shared_ptr<Texture>, std::less<>>& Cache() {
  static std::map<CacheKey, std::shared_ptr<Texture>, std::less<>> cache;
  return cache;
}

// The format is told from the content, not from the file's extension. The stream reads `bytes` in
// place, so they must stay alive until it is closed.
SDL_Surface* Decode(std::string_view path, const std::vector<unsigned char>& bytes, int sizeHint) {
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) return nullptr;
  SDL_Surface* surface = nullptr;
  if (IMG_isPNG(stream)) {
    surface = IMG_LoadPNG_RW(stream);
  } else if (IMG_isSVG(stream)) {
    surface = sizeHint > 0 ? IMG_LoadSizedSVG_RW(stream, sizeHint, sizeHint) : IMG_LoadSVG_RW(stream);
  } else {
    Log::Warning("Sprite \"{}\" is neither a PNG nor an SVG image", path);
    SDL_RWclose(stream);
    return nullptr;
  }
  SDL_RWclose(stream);
  if (surface == nullptr) Log::Warning("Sprite \"{}\" could not be decoded: {}", path, IMG_GetError());
  return surface;
}

}  // namespace

std::shared_ptr<Texture> SpriteLoader::LoadTexture(std::string_view path, int sizeHint) {
  if (sizeHint > kMaxSvgSize) {
    Log::Warning("Sprite \"{}\": size {} reduced to {}", path, sizeHint, kMaxSvgSize);
    sizeHint = kMaxSvgSize;
  }
  // Negative hints become 0, so -5 and 0 share one cache entry.
  sizeHint = std::max(sizeHint, 0);
  CacheKey key{std::string(path), sizeHint};
  if (auto cached = Cache().find(key); cached != Cache().end()) return cached->second;

  auto bytes = Resources::LoadBytes(path, {".png", ".svg"});
  if (!bytes) {
    Log::Warning("Sprite \"{}\" not found", path);
    return nullptr;
  }
  auto texture = Texture::FromSurface(Decode(path, *bytes, sizeHint));
  if (texture) Cache().emplace(std::move(key), texture);
  return texture;
}

std::optional<Sprite> SpriteLoader::LoadSprite(std::string_view path, int sizeHint) {
  auto texture = LoadTexture(path, sizeHint);
  if (!texture) return std::nullopt;
  return Sprite::FromTexture(std::move(texture));
}

void SpriteLoader::ClearCache() {
  // Drops only the cache's own references: a texture that a sprite still holds lives on.
  Cache().clear();
}

}  // namespace engine
