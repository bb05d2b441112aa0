#pragma once
// Draws every active root Canvas as a RenderSystem overlay, after the world: each element in hierarchy order
// (a later sibling on top). Images draw their sprite, whole or filled (horizontal, vertical, radial), or a
// rectangle of their colour when they have none; texts draw through SDL_ttf at the screen's pixel size.
// Colours are multiplied by the alpha of the canvas groups above. Rendered texts are kept in a cache keyed
// by font, size, text, colour and wrap width and reused from frame to frame; an entry unused for
// kTextCacheFrames frames is dropped. Once every picture and text has been seen, a frame allocates nothing.
// Unturned images land on whole pixels, so equal cells stay equal and thin gaps between them never vanish.
// A subtree with an enabled SortingOverride is drawn after the rest of its canvas.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SizedPathKey.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Font;
class GameObject;
class Image;
class Scene;
class Text;

class UiRenderer {
 public:
  static constexpr int kOverlayOrder = 100;  // above the world's effects
  static constexpr int kTextCacheFrames = 60;

  // Adds a renderer for `scene` to the scene's RenderSystem; it lives as long as that overlay.
  static void Install(Scene& scene);

  explicit UiRenderer(const Scene& scene) : _scene(scene) {}
  void Draw(RenderBackend& backend);

  size_t cachedTextCount() const { return _texts.size(); }

 private:
  struct TextProbe {
    const Font* font;
    std::string_view text;
    uint32_t color;  // RGBA bytes
    int wrapWidth;   // pixels; -1 when the text overflows
    bool operator==(const TextProbe&) const = default;
  };
  struct TextKey {
    std::shared_ptr<Font> font;  // held, so the address in the key stays unique
    std::string text;
    uint32_t color;
    int wrapWidth;
    TextProbe probe() const { return {font.get(), text, color, wrapWidth}; }
  };
  struct TextHash {
    using is_transparent = void;
    size_t operator()(const TextProbe& probe) const;
    size_t operator()(const TextKey& key) const { return (*this)(key.probe()); }
  };
  struct TextEqual {
    using is_transparent = void;
    static TextProbe Of(const TextProbe& probe) { return probe; }
    static TextProbe Of(const TextKey& key) { return key.probe(); }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return Of(a) == Of(b);
    }
  };
  struct RenderedText {
    std::shared_ptr<Texture> texture;  // null when nothing could be rendered
    uint64_t lastUsedFrame = 0;
  };

  // A subtree lifted by a SortingOverride, kept with what it needs to be drawn later in the frame.
  struct RaisedTree {
    const Transform* transform;
    Affine2D toScreen;
    Rect rect;
    float alpha;
    int order;
  };

  void DrawCanvas(const Transform& canvas);
  // Defers the child when it carries a SortingOverride; false when it is drawn in place.
  bool RaiseIfOverridden(const Transform& child, const Affine2D& toScreen, const Rect& rect, float alpha);
  void DrawRaisedTrees();
  void DrawTree(const Transform& transform, const Affine2D& toScreen, const Rect& rect, float alpha);
  // Draw one object's own graphics; `alpha` comes back multiplied by the object's groups.
  void DrawParts(const RectTransform::UiParts& parts, const Affine2D& toScreen, const Rect& rect,
                 float& alpha);
  void DrawPartsOf(const GameObject& object, const Affine2D& toScreen, const Rect& rect, float& alpha);
  void DrawImage(const Image& image, const Affine2D& toScreen, const Rect& rect, float alpha);
  void DrawText(const Text& text, const Affine2D& toScreen, const Rect& rect, float alpha);
  // Where a label's rendered block goes: its element's transform and rect, pixels per unit, wrap width.
  struct TextPlacement {
    const Affine2D& toScreen;
    const Rect& rect;
    Vec2 scale;
    int wrapWidth;
  };
  // The label rendered in `ink`, drawn once per offset (element units) at `opacity`, in one batch.
  void DrawTextCopies(const std::shared_ptr<Font>& font, const Text& text, Color ink,
                      const TextPlacement& placement, float opacity, std::span<const Vec2> offsets);
  const Sprite* SpriteFor(const Image& image, const Affine2D& toScreen, const Rect& rect);
  const RenderedText& RenderedFor(const std::shared_ptr<Font>& font, const Text& text, uint32_t color,
                                  int wrapWidth);
  // Appends the quad of `local` (a rect in element space) with its texture coordinates.
  void AddQuad(const Affine2D& toScreen, const Rect& local, const Rect& uv, Color color);
  void AddRadialFill(const Image& image, const Affine2D& toScreen, const Rect& local, const Rect& uv,
                     Color color);
  void Flush(Texture* texture);
  void TrimTextCache();

  const Scene& _scene;
  RenderBackend* _backend = nullptr;
  uint64_t _frame = 0;
  Affine2D _screenFromWorld;
  std::vector<const Canvas*> _canvases;  // reused every frame
  std::vector<Vertex> _vertices;         // reused for every element
  std::vector<RaisedTree> _raised;       // reused every frame
  const Transform* _drawingRaised = nullptr;
  std::unordered_map<TextKey, RenderedText, TextHash, TextEqual> _texts;
  std::vector<std::string> _lines;  // layout scratch for texts not yet cached
  std::string _assetsRoot;          // the sprites below came from this root
  int _spriteVariantRevision = 0;   // and this Resources::SpriteVariantRevision
  std::map<SizedPathKey, Sprite, SizedPathOrder> _sprites;
};

}  // namespace engine
