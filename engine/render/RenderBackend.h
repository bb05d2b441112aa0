#pragma once
// Draws onto an SDL_Renderer in screen pixels with the origin at the lower-left corner and y up (the
// camera's screen space); the flip to SDL's top-left origin happens here and nowhere else.
// Subclasses own the renderer and what it draws to: a window, or an offscreen surface.
#include <span>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace engine {

class Texture;

// Where a textured quad goes: `position` is where its pivot lands, `pivot` is 0..1 from the quad's
// lower-left corner, and the quad turns `degrees` counter-clockwise about the pivot.
struct QuadPlacement {
  Vec2 position;  // screen pixels
  Vec2 size;      // screen pixels
  Vec2 pivot{0.5f, 0.5f};
  float degrees = 0;
  Color color = Color::White();  // multiplies the texture, alpha included
  bool flipX = false;
  bool flipY = false;
};

struct Vertex {
  Vec2 position;  // screen pixels
  Color color = Color::White();
  Vec2 uv;  // 0..1 across the texture, origin at its top-left as images are stored
};

class RenderBackend {
 public:
  virtual ~RenderBackend();
  RenderBackend(const RenderBackend&) = delete;
  RenderBackend& operator=(const RenderBackend&) = delete;

  SDL_Renderer* sdlRenderer() const { return _renderer; }
  // The size of the output in pixels (a high-DPI window has more pixels than points).
  int width() const;
  int height() const;

  void Clear(Color color);
  // `source` is in texture pixels, origin at the texture's lower-left corner (as Sprite::rect).
  void DrawTexture(Texture& texture, const Rect& source, const QuadPlacement& placement);
  void FillRect(const Rect& rect, Color color);  // screen pixels
  void DrawLine(Vec2 from, Vec2 to, Color color);
  // Triangles, three vertices each or three indices each; `texture` may be null for plain colour.
  void DrawGeometry(Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices = {});
  // Shows the finished frame; the window waits for vertical sync or its frame-rate cap here.
  virtual void Present() {}

 protected:
  RenderBackend() = default;
  void Adopt(SDL_Renderer* renderer);
  // Drops the textures uploaded to the renderer, then the renderer; subclasses call it before freeing the
  // window or surface it draws to.
  void DestroyRenderer();

 private:
  void SetDrawColor(Color color);
  float FlipY(float y) const { return static_cast<float>(height()) - y; }

  SDL_Renderer* _renderer = nullptr;
  std::vector<SDL_Vertex> _vertexBuffer;  // reused between geometry calls
};

}  // namespace engine
