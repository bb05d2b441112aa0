// Resources' loaders for images and fonts: they read through Resources::LoadBytes, so every path keeps the
// same confinement to the assets root, and decode with SDL2_image and SDL_ttf.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/SizedPathKey.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Decoded resources by path and size. A test or tool that points Resources at another root must not get the
// old root's files, so the cache empties when the root changes. Lookups allocate nothing, as text asks for
// its font every frame.
template <typename T>
class LoadedCache {
 public:
  using Entries = std::map<SizedPathKey, std::shared_ptr<T>, SizedPathOrder>;

  typename Entries::iterator Find(std::string_view path, int size) {
    if (_root != Resources::Root()) {
      _entries.clear();
      _root = Resources::Root();
    }
    return _entries.find(SizedPathView(path, size));
  }
  typename Entries::iterator end() { return _entries.end(); }
  void Add(std::string_view path, int size, std::shared_ptr<T> value) {
    _entries.emplace(SizedPathKey(std::string(path), size), std::move(value));
  }

 private:
  std::filesystem::path _root;
  Entries _entries;
};

template <typename T>
LoadedCache<T>& CacheOf() {
  static LoadedCache<T> cache;
  return cache;
}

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

std::shared_ptr<Texture> Resources::LoadTexture(std::string_view resourcePath, int sizeHint) {
  if (sizeHint > kMaxImageSize) {
    Log::Warning("Sprite \"{}\": size {} reduced to {}", resourcePath, sizeHint, kMaxImageSize);
    sizeHint = kMaxImageSize;
  }
  sizeHint = std::max(sizeHint, 0);
  auto& cache = CacheOf<Texture>();
  if (!SpriteVariant().empty()) {
    // Cached under the variant's own path, so switching back and forth decodes each file once; a sprite
    // the variant does not redraw is remembered as empty there, so spawning units asks the disk once.
    const std::string variantPath = SpriteVariant() + "/" + std::string(resourcePath);
    auto cached = cache.Find(variantPath, sizeHint);
    if (cached == cache.end()) {
      std::shared_ptr<Texture> texture;
      if (auto bytes = LoadBytes(variantPath, {".png", ".svg"}))
        texture = Texture::FromSurface(Decode(variantPath, *bytes, sizeHint));
      cache.Add(variantPath, sizeHint, texture);
      cached = cache.Find(variantPath, sizeHint);
    }
    if (cached->second) return cached->second;
  }
  if (auto cached = cache.Find(resourcePath, sizeHint); cached != cache.end()) return cached->second;

  auto bytes = LoadBytes(resourcePath, {".png", ".svg"});
  if (!bytes) {
    Log::Warning("Sprite \"{}\" not found", resourcePath);
    return nullptr;
  }
  auto texture = Texture::FromSurface(Decode(resourcePath, *bytes, sizeHint));
  if (texture) cache.Add(resourcePath, sizeHint, texture);
  return texture;
}

std::optional<Sprite> Resources::LoadSprite(std::string_view resourcePath, int sizeHint) {
  auto texture = LoadTexture(resourcePath, sizeHint);
  if (!texture) return std::nullopt;
  return Sprite::FromTexture(std::move(texture));
}

std::shared_ptr<Font> Resources::LoadFont(std::string_view resourcePath, int pointSize) {
  auto& cache = CacheOf<Font>();
  if (auto cached = cache.Find(resourcePath, pointSize); cached != cache.end()) return cached->second;

  std::shared_ptr<Font> font;
  if (pointSize <= 0) {
    Log::Warning("Font \"{}\": size {} is not a positive size", resourcePath, pointSize);
  } else if (auto bytes = LoadBytes(resourcePath, {".ttf", ".ttc", ".otf"})) {
    font = Font::FromBytes(std::move(*bytes), pointSize, resourcePath);
  } else {
    Log::Warning("Font \"{}\" not found", resourcePath);
  }
  // A failure is remembered too: text asks for its font every frame, and one warning is enough.
  cache.Add(resourcePath, pointSize, font);
  return font;
}

}  // namespace engine
