/*
 * Turns drawing requests in y-up screen pixels into SDL renderer calls, flipping y, converting
 * float colours to bytes and asking each texture for its copy on this renderer. A subclass passes
 * its renderer to Adopt before anything is drawn. Draw colour and texture tint persist in SDL
 * between calls, so each drawing method sets the ones it uses.
 */
#include "engine/render/RenderBackend.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Clamping first makes 1.5 give 255 instead of overflowing the byte; 0.2 gives 51.
Uint8 ToByte(float channel) {
  return static_cast<Uint8>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

SDL_Color ToSdl(Color color) {
  return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

}  // namespace

RenderBackend::~RenderBackend() {
  DestroyRenderer();
}

void RenderBackend::Adopt(SDL_Renderer* renderer) {
  _renderer = renderer;
  // Fills and lines use this mode; without it SDL would ignore their alpha and overwrite what lies
  // beneath.
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void RenderBackend::DestroyRenderer() {
  // Lets a subclass destructor and the base destructor both call this.
  if (_renderer == nullptr) return;
  Texture::ReleaseAllFor(_renderer);
  SDL_DestroyRenderer(_renderer);
  _renderer = nullptr;
}

int RenderBackend::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return w;
}

int RenderBackend::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return h;
}

void RenderBackend::SetDrawColor(Color color) {
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
}

void RenderBackend::Clear(Color color) {
  SetDrawColor(color);
  SDL_RenderClear(_renderer);
}

void RenderBackend::DrawTexture(Texture& texture, const Rect& source, const QuadPlacement& placement) {
  SDL_Texture* uploaded = texture.For(_renderer);
  if (uploaded == nullptr) return;
  const SDL_Color tint = ToSdl(placement.color);
  SDL_SetTextureColorMod(uploaded, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(uploaded, tint.a);

  // The source flips against the texture's height, not the screen's: in a texture 64 high, y 10
  // with height 20 starts at row 34.
  const SDL_Rect from{Mathf::RoundToInt(source.x),
                      Mathf::RoundToInt(static_cast<float>(texture.height()) - source.y - source.height),
                      Mathf::RoundToInt(source.width), Mathf::RoundToInt(source.height)};
  // SDL places the quad by its top-left corner and turns it clockwise about a point measured from there.
  const float pivotFromLeft = placement.pivot.x * placement.size.x;
  // The pivot counts up from the bottom while SDL measures down: 0.25 on a height of 100 lies 75
  // below the top.
  const float pivotFromTop = (1 - placement.pivot.y) * placement.size.y;
  const SDL_FRect to{placement.position.x - pivotFromLeft, FlipY(placement.position.y) - pivotFromTop,
                     placement.size.x, placement.size.y};
  const SDL_FPoint centre{pivotFromLeft, pivotFromTop};
  int flip = SDL_FLIP_NONE;
  if (placement.flipX) flip |= SDL_FLIP_HORIZONTAL;
  if (placement.flipY) flip |= SDL_FLIP_VERTICAL;
  SDL_RenderCopyExF(_renderer, uploaded, &from, &to, -placement.degrees, &centre,
                    static_cast<SDL_RendererFlip>(flip));
}

void RenderBackend::FillRect(const Rect& rect, Color color) {
  SetDrawColor(color);
  // SDL wants the top edge, so the height is added before flipping: on an output 960 high, y 100
  // with height 50 gives 810.
  const SDL_FRect area{rect.x, FlipY(rect.y + rect.height), rect.width, rect.height};
  SDL_RenderFillRectF(_renderer, &area);
}

void RenderBackend::DrawLine(Vec2 from, Vec2 to, Color color) {
  SetDrawColor(color);
  SDL_RenderDrawLineF(_renderer, from.x, FlipY(from.y), to.x, FlipY(to.y));
}

void RenderBackend::DrawGeometry(Texture* texture, std::span<const Vertex> vertices,
                                 std::span<const int> indices) {
  if (vertices.empty()) return;
  SDL_Texture* uploaded = texture ? texture->For(_renderer) : nullptr;
  // Passing null on would make SDL fill the triangles with plain vertex colour, so a texture
  // without an upload draws nothing.
  if (texture != nullptr && uploaded == nullptr) return;
  if (uploaded != nullptr) {
    // The vertex colours tint the texture; clear what an earlier quad left on it.
    SDL_SetTextureColorMod(uploaded, 255, 255, 255);
    SDL_SetTextureAlphaMod(uploaded, 255);
  }
  _vertexBuffer.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    // Only the position flips; uv already has the top-left origin SDL expects.
    _vertexBuffer[i] = SDL_Vertex{{v.position.x, FlipY(v.position.y)}, ToSdl(v.color), {v.uv.x, v.uv.y}};
  }
  if (SDL_RenderGeometry(_renderer, uploaded, _vertexBuffer.data(), static_cast<int>(_vertexBuffer.size()),
                         indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size())) != 0) {
    Log::Warning("Render: geometry of {} vertices rejected: {}", vertices.size(), SDL_GetError());
  }
}

}  // namespace engine
