/*
 * Draws a scene's canvases as an overlay, walking each transform tree depth first and turning
 * images and text into textured triangles. Matrix, rectangle and opacity are handed down the
 * recursion, so parents lie beneath their children and enabled groups fade what is below them.
 * Subtrees with a sorting override are set aside and drawn after the rest of their canvas. Draw
 * sets the backend pointer before the walk and clears it afterwards, so the drawing methods must
 * run inside it. They share one vertex list, emptied by each flush, while sprites and rendered
 * text stay cached between frames.
 */
#include "engine/ui/UiRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PixelSnap.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/SortingOverride.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {
namespace {

constexpr float kUnbounded = std::numeric_limits<float>::infinity();

// Red ends up in the highest byte and alpha in the lowest, so opaque red is 0xFF0000FF.
// RenderedFor takes the channels out with the same shifts, so the two must change together.
uint32_t PackColor(Color color) {
  auto byte = [](float channel) {
    return static_cast<uint32_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255));
  };
  return byte(color.r) << 24 | byte(color.g) << 16 | byte(color.b) << 8 | byte(color.a);
}

// Screen pixels per element unit along the element's x and y axes.
Vec2 PixelScale(const Affine2D& toScreen) {
  return {std::hypot(toScreen.a, toScreen.b), std::hypot(toScreen.c, toScreen.d)};
}

// Shrinks one side and centres the result: a 200 by 100 box at x 0 with aspect 1 becomes 100 by
// 100 at x 50. A box or aspect that is not positive comes back unchanged, which also keeps the
// divisions away from zero.
Rect FitAspect(const Rect& box, float aspect) {
  if (aspect <= 0 || box.width <= 0 || box.height <= 0) return box;
  if (box.width / box.height > aspect) {
    const float width = box.height * aspect;
    return {box.x + (box.width - width) / 2, box.y, width, box.height};
  }
  const float height = box.width / aspect;
  return {box.x, box.y + (box.height - height) / 2, box.width, height};
}

// The part of `whole` (rect or uv) that a fill of `amount` from `origin` covers along one axis.
Rect Cut(const Rect& whole, float amount, bool horizontal, bool fromFarEdge) {
  // DrawImage cuts the rectangle and the uv by the same amount, so a fill uncovers the picture
  // instead of squeezing it. A width of 80 at 0.25 from the far edge leaves 20, starting 60 in.
  Rect part = whole;
  if (horizontal) {
    part.width = whole.width * amount;
    if (fromFarEdge) part.x = whole.x + whole.width - part.width;
  } else {
    part.height = whole.height * amount;
    if (fromFarEdge) part.y = whole.y + whole.height - part.height;
  }
  return part;
}

// A point on the square [-1, 1]² where the ray at `degrees` from its centre leaves it.
Vec2 OnUnitSquare(float degrees) {
  const float radians = degrees * Mathf::Deg2Rad;
  const Vec2 direction{std::cos(radians), std::sin(radians)};
  // Dividing by the larger component pushes the point out to the edge: 45° goes from (0.7071,
  // 0.7071) to (1, 1). That component is at least about 0.7071, so the divisor cannot be zero.
  return direction / std::max(std::abs(direction.x), std::abs(direction.y));
}

Vec2 Within(const Rect& rect, Vec2 unit) {  // [-1, 1]² onto the rect
  return {rect.x + (unit.x + 1) / 2 * rect.width, rect.y + (unit.y + 1) / 2 * rect.height};
}

}  // namespace

// The font counts by its address, so two Font objects for the same path and size hash as different
// fonts.
size_t UiRenderer::TextHash::operator()(const TextProbe& probe) const {
  size_t hash = std::hash<std::string_view>{}(probe.text);
  for (size_t part : {std::hash<const void*>{}(probe.font), size_t{probe.color},
                      static_cast<size_t>(static_cast<unsigned>(probe.wrapWidth))}) {
    hash ^= part + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  }
  return hash;
}

void UiRenderer::Install(Scene& scene) {
  auto renderer = std::make_shared<UiRenderer>(scene);
  // The callback holds the shared pointer, which keeps the renderer and its caches alive for as
  // long as the overlay is registered.
  scene.GetSystem<RenderSystem>().AddOverlay([renderer](RenderBackend& backend) { renderer->Draw(backend); },
                                             kOverlayOrder);
}

void UiRenderer::Draw(RenderBackend& backend) {
  _backend = &backend;
  ++_frame;
  // Cached pictures belong to one assets root and one variant revision. When either changes the
  // whole cache is dropped before anything is drawn, so no picture of the former set appears in
  // this frame.
  if (_assetsRoot != Resources::Root().native() ||
      _spriteVariantRevision != Resources::SpriteVariantRevision()) {
    _sprites.clear();
    _assetsRoot = Resources::Root().native();
    _spriteVariantRevision = Resources::SpriteVariantRevision();
  }
  // Taken afresh each frame, so a moved camera or a newly installed mapping takes effect on the
  // next draw.
  _screenFromWorld = ScreenSpace::ScreenToWorldMatrix().Inverse();
  // Canvases sit on root objects; a canvas further down lays out, and draws, as part of the tree above it.
  Canvas::RootCanvases(_scene, _canvases);
  for (const Canvas* canvas : _canvases) {
    if (canvas->gameObject()->activeSelf() && canvas->enabled()) DrawCanvas(*canvas->transform());
  }
  // Trimming waits until the canvases are drawn, because DrawTextCopies works with references into
  // the cache.
  TrimTextCache();
  _backend = nullptr;
}

void UiRenderer::DrawCanvas(const Transform& canvas) {
  const auto* rect = dynamic_cast<const RectTransform*>(&canvas);
  if (rect == nullptr) return;
  const Transform* parent = canvas.parent();
  // The walk multiplies in groups from the canvas object downwards, so the alpha from above it has
  // to be fetched here.
  const float alpha = parent != nullptr ? CanvasGroup::EffectiveAlpha(parent->gameObject()) : 1.0f;
  _raised.clear();
  DrawTree(canvas, _screenFromWorld * canvas.LocalToWorld(), rect->rect(), alpha);
  DrawRaisedTrees();
}

// Returns true when the child has been set aside, and the caller must then not draw it. The
// matrix, rectangle and alpha of its place in the tree are stored with it, so it later draws
// exactly where it would have been. The AnyActive test comes first because it spares the component
// search for every child while no override is active.
bool UiRenderer::RaiseIfOverridden(const Transform& child, const Affine2D& toScreen, const Rect& rect,
                                   float alpha) {
  if (!SortingOverride::AnyActive() || &child == _drawingRaised || !child.gameObject()->activeSelf())
    return false;
  const SortingOverride* sorting = SortingOverride::On(*child.gameObject());
  if (sorting == nullptr) return false;
  _raised.push_back({&child, toScreen, rect, alpha, sorting->sortingOrder});
  return true;
}

void UiRenderer::DrawRaisedTrees() {
  // A stable sort keeps hierarchy order among equals: orders 2, 1, 2 draw as 1, first 2, second 2.
  // It runs once, so nested raised trees found later draw in the order they are met.
  std::stable_sort(_raised.begin(), _raised.end(),
                   [](const RaisedTree& a, const RaisedTree& b) { return a.order < b.order; });
  // By index: a raised tree may hold raised trees of its own, which join the end of the list.
  for (size_t i = 0; i < _raised.size(); ++i) {
    // A copy, not a reference: drawing this tree can append to the list and move its storage.
    const RaisedTree tree = _raised[i];
    _drawingRaised = tree.transform;
    DrawTree(*tree.transform, tree.toScreen, tree.rect, tree.alpha);
  }
  _drawingRaised = nullptr;
  _raised.clear();
}

void UiRenderer::DrawTree(const Transform& transform, const Affine2D& toScreen, const Rect& rect,
                          float alpha) {
  const GameObject& object = *transform.gameObject();
  if (!object.activeSelf()) return;
  if (transform.IsRectTransform()) {
    DrawParts(static_cast<const RectTransform&>(transform).uiParts(), toScreen, rect, alpha);
  } else {
    DrawPartsOf(object, toScreen, rect, alpha);
  }
  // Alpha is only multiplied on the way down, so nothing below a fully transparent object could
  // show again.
  if (alpha <= 0) return;
  for (const Transform* child : transform.children()) {
    if (child->IsRectTransform()) {
      const auto& childRect = static_cast<const RectTransform&>(*child);
      // The child's matrix and its area must come from the same parent rectangle, or its graphics
      // would be sized for one place and drawn at another.
      const Affine2D childToScreen = toScreen * childRect.LocalMatrixWithin(rect);
      const Rect childArea = childRect.RectWithin(rect);
      if (!RaiseIfOverridden(*child, childToScreen, childArea, alpha))
        DrawTree(*child, childToScreen, childArea, alpha);
    } else {
      // A plain Transform has no area of its own, so it gets an empty rectangle, in which
      // DrawImage draws nothing.
      DrawTree(*child, toScreen * child->LocalMatrix(), Rect{}, alpha);
    }
  }
}

// Groups first, so their alpha (passed on to the children) covers the object's own graphics.
void UiRenderer::DrawParts(const RectTransform::UiParts& parts, const Affine2D& toScreen, const Rect& rect,
                           float& alpha) {
  for (const CanvasGroup* group : parts.groups) {
    if (group->enabled()) alpha *= group->alpha;
  }
  if (alpha <= 0) return;
  for (const RectTransform::UiGraphic& part : parts.graphics) {
    if (!part.graphic->enabled()) continue;
    if (part.image != nullptr) {
      DrawImage(*part.image, toScreen, rect, alpha);
    } else if (part.text != nullptr) {
      DrawText(*part.text, toScreen, rect, alpha);
    }
  }
}

// An object with a plain Transform below a canvas is rare; its components are searched each time.
void UiRenderer::DrawPartsOf(const GameObject& object, const Affine2D& toScreen, const Rect& rect,
                             float& alpha) {
  const auto& components = object.components();
  for (size_t i = 1; i < components.size(); ++i) {
    const auto* group = dynamic_cast<const CanvasGroup*>(components[i].get());
    if (group != nullptr && group->enabled()) alpha *= group->alpha;
  }
  if (alpha <= 0) return;
  // A second pass, because a group may come after a graphic in the component list and its alpha
  // must cover that graphic too.
  for (size_t i = 1; i < components.size(); ++i) {
    const Component* component = components[i].get();
    if (!component->enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(component)) {
      DrawImage(*image, toScreen, rect, alpha);
    } else if (const auto* text = dynamic_cast<const Text*>(component)) {
      DrawText(*text, toScreen, rect, alpha);
    }
  }
}

const Sprite* UiRenderer::SpriteFor(const Image& image, const Affine2D& toScreen, const Rect& rect) {
  // A resolved sprite takes precedence over the path, even when it has no texture. A null result
  // makes DrawImage fill the rectangle with the plain colour.
  if (const Sprite* given = image.resolvedSprite()) return given->texture ? given : nullptr;
  if (image.sprite().empty()) return nullptr;
  // SVGs are drawn near the size they show at, in steps so that a resizing element does not load each size.
  const Vec2 scale = PixelScale(toScreen);
  const float pixels = std::max(rect.width * scale.x, rect.height * scale.y);
  // Rounds up to a multiple of 64: 65 to 128 pixels ask for 128, and 150 asks for 192. The lower
  // bound of one step keeps a tiny element from asking for size 0.
  const int sizeHint = std::max(1, Mathf::CeilToInt(pixels / 64)) * 64;
  auto found = _sprites.find(SizedPathView(image.sprite(), sizeHint));
  if (found == _sprites.end()) {
    // A picture that fails to load is remembered as empty, so it is reported once, not every frame.
    Sprite loaded = Resources::LoadSprite(image.sprite(), sizeHint).value_or(Sprite{});
    found = _sprites.emplace(SizedPathKey(image.sprite(), sizeHint), std::move(loaded)).first;
  }
  return found->second.texture ? &found->second : nullptr;
}

void UiRenderer::DrawImage(const Image& image, const Affine2D& toScreen, const Rect& rect, float alpha) {
  Color color = image.color;
  color.a *= alpha;
  if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
  const Sprite* sprite = SpriteFor(image, toScreen, rect);
  Rect local = rect;
  Rect uv{0, 0, 1, 1};  // x, y of the picture's lower-left corner; uv.y runs up here and flips below
  if (sprite != nullptr) {
    const auto width = static_cast<float>(sprite->texture->width());
    const auto height = static_cast<float>(sprite->texture->height());
    // The sprite may be one region of a larger texture, so its pixel rectangle becomes fractions:
    // 64 pixels from x 128 in a texture 256 wide give x 0.5 and width 0.25.
    uv = {sprite->rect.x / width, sprite->rect.y / height, sprite->rect.width / width,
          sprite->rect.height / height};
    if (image.preserveAspect && sprite->rect.height > 0) {
      local = FitAspect(rect, sprite->rect.width / sprite->rect.height);
    }
  }
  // Snapped before a fill is cut, so the whole picture and its partial fills share the same outer
  // edges.
  local = SnapToPixels(toScreen, local);
  _vertices.clear();
  // The fill amount counts for the Filled type alone; other types are drawn whole.
  const float amount = image.type == Image::Type::Filled ? Mathf::Clamp01(image.fillAmount) : 1.0f;
  if (amount <= 0) return;
  if (amount >= 1) {
    AddQuad(toScreen, local, uv, color);
  } else if (image.fillMethod == Image::FillMethod::Radial360) {
    AddRadialFill(image, toScreen, local, uv, color);
  } else {
    const bool horizontal = image.fillMethod == Image::FillMethod::Horizontal;
    const bool fromFarEdge = image.fillOrigin == 1;  // Right, or Top
    AddQuad(toScreen, Cut(local, amount, horizontal, fromFarEdge), Cut(uv, amount, horizontal, fromFarEdge),
            color);
  }
  Flush(sprite != nullptr ? sprite->texture.get() : nullptr);
}

void UiRenderer::AddQuad(const Affine2D& toScreen, const Rect& local, const Rect& uv, Color color) {
  // uv.y counts up from the picture's bottom; the backend's texture coordinates start at its top.
  auto corner = [&](float u, float v) {
    const Vec2 point{local.x + u * local.width, local.y + v * local.height};
    _vertices.push_back({toScreen.Apply(point), color, {uv.x + u * uv.width, 1 - (uv.y + v * uv.height)}});
  };
  // Two triangles sharing the diagonal from lower left to upper right.
  corner(0, 0), corner(1, 0), corner(1, 1);
  corner(0, 0), corner(1, 1), corner(0, 1);
}

// Builds a fan of triangles around the centre. Position and texture coordinate come from the same
// unit point, so the picture stays in place while the sweep grows. A clockwise half fill from the
// top starts at 90° with a sweep of 180: travelled goes 45, 135, 180, which makes three triangles.
void UiRenderer::AddRadialFill(const Image& image, const Affine2D& toScreen, const Rect& local,
                               const Rect& uv, Color color) {
  // Swept in the element's own square: 25% always covers one quadrant, whatever the rect's shape.
  constexpr std::array<float, 4> kOriginDegrees{-90, 0, 90, 180};  // Bottom, Right, Top, Left
  // The clamp keeps an origin outside 0 to 3 from reading past the table.
  const float start = kOriginDegrees[static_cast<size_t>(std::clamp(image.fillOrigin, 0, 3))];
  const float direction = image.fillClockwise ? -1.0f : 1.0f;
  const float sweep = Mathf::Clamp01(image.fillAmount) * 360;
  auto vertexAt = [&](Vec2 unit) {
    const Vec2 texel = Within(uv, unit);
    return Vertex{toScreen.Apply(Within(local, unit)), color, {texel.x, 1 - texel.y}};
  };
  const Vertex centre = vertexAt({0, 0});
  // Between corners the edge is straight, so one triangle per stretch between corners is exact.
  float travelled = 0;
  Vertex previous = vertexAt(OnUnitSquare(start));
  while (travelled < sweep) {
    const float angle = start + direction * travelled;
    // The next corner (at 45° + k·90°) in the direction of the sweep.
    const float offset = std::fmod(std::fmod(angle - 45, 90) + 90, 90);
    // The offset is the angle past the last corner, counted counter-clockwise, from 0 up to 90.
    // Going clockwise that is the distance back to it; the other way the rest of the 90 remains.
    // At 100° the offset is 55, so the next corner is 55 or 35 away.
    float toCorner = direction > 0 ? 90 - offset : offset;
    // Standing on a corner, a clockwise step would be 0 and the loop would not advance; the next
    // corner is a full 90 on.
    if (toCorner < 1e-3f) toCorner = 90;
    travelled = std::min(sweep, travelled + toCorner);
    const Vertex next = vertexAt(OnUnitSquare(start + direction * travelled));
    _vertices.push_back(centre);
    _vertices.push_back(previous);
    _vertices.push_back(next);
    previous = next;
  }
}

void UiRenderer::Flush(Texture* texture) {
  if (!_vertices.empty()) _backend->DrawGeometry(texture, _vertices);
  _vertices.clear();
}

void UiRenderer::DrawText(const Text& text, const Affine2D& toScreen, const Rect& rect, float alpha) {
  const float opacity = text.color.a * alpha;
  if (text.text.empty() || opacity <= 0 || text.fontSize <= 0) return;
  const Vec2 scale = PixelScale(toScreen);
  // The font is opened at the size it shows on screen: 20 units at 1.5 pixels per unit, with a
  // size scale of 1, ask for 30. Text that rounds to 0 pixels is not drawn.
  const int pixelSize = Mathf::RoundToInt(text.DrawnFontSize() * scale.y);
  if (pixelSize <= 0 || scale.x <= 0) return;
  const std::shared_ptr<Font> font = Text::ResolveFont(text.font, pixelSize);
  if (!font) return;
  // The wrap width is in pixels because the lines are measured with the font at its pixel size.
  // The value -1 stands for no wrapping, which RenderedFor turns into an infinite width.
  const int wrapWidth =
      text.horizontalOverflow == HorizontalWrapMode::Wrap ? Mathf::RoundToInt(rect.width * scale.x) : -1;
  const TextPlacement placement{toScreen, rect, scale, wrapWidth};
  if (text.outlineWidth > 0 && text.outlineColor.a > 0) {
    // The outline is the text in its colour drawn around the glyphs in eight directions, under them.
    constexpr float kDiagonal = 0.7071f;
    const float w = text.outlineWidth;
    // The diagonal offsets are shortened so that all eight copies lie the same distance from the
    // glyphs: a width of 4 gives about 2.83 along each axis.
    const Vec2 around[] = {{w, 0},
                           {-w, 0},
                           {0, w},
                           {0, -w},
                           {kDiagonal * w, kDiagonal * w},
                           {-kDiagonal * w, kDiagonal * w},
                           {kDiagonal * w, -kDiagonal * w},
                           {-kDiagonal * w, -kDiagonal * w}};
    DrawTextCopies(font, text, text.outlineColor, placement, text.outlineColor.a * opacity, around);
  }
  const Vec2 inPlace[] = {{0, 0}};
  DrawTextCopies(font, text, text.color, placement, opacity, inPlace);
}

void UiRenderer::DrawTextCopies(const std::shared_ptr<Font>& font, const Text& text, Color ink,
                                const TextPlacement& placement, float opacity,
                                std::span<const Vec2> offsets) {
  ink.a = 1;  // the opacity tints the drawn quad, so fades reuse the same rendered text
  const RenderedText& rendered = RenderedFor(font, text, PackColor(ink), placement.wrapWidth);
  if (!rendered.texture) return;

  const Vec2 scale = placement.scale;
  const Rect& rect = placement.rect;
  // Texture pixels are divided back into element units, so that the matrix brings them to one
  // texel per screen pixel.
  const Vec2 size{static_cast<float>(rendered.texture->width()) / scale.x,
                  static_cast<float>(rendered.texture->height()) / scale.y};
  const int anchor = static_cast<int>(text.alignment);
  const int column = anchor % 3, row = anchor / 3;  // column: left, centre, right; row: upper, middle, lower
  // The anchor's number holds both parts: LowerRight is 8, so column 2 and row 2. Column 2 moves
  // the block by the whole spare width, to the right edge. Rows count downwards while y runs up,
  // hence 2 - row: row 2 adds nothing and leaves the block at the bottom.
  const Rect block{rect.x + (rect.width - size.x) * static_cast<float>(column) / 2,
                   rect.y + (rect.height - size.y) * static_cast<float>(2 - row) / 2, size.x, size.y};
  Affine2D placed = placement.toScreen;
  if (placed.b == 0 && placed.c == 0) {
    // Unturned text lands on whole pixels, so the glyphs stay as sharp as SDL_ttf drew them.
    const Vec2 corner = placed.Apply(block.min());
    // Only the translation changes: a corner at 10.4 moves by -0.4 to 10. Outline copies share
    // this matrix, so they keep their distance from the glyphs.
    placed.tx += std::round(corner.x) - corner.x;
    placed.ty += std::round(corner.y) - corner.y;
  }
  _vertices.clear();
  for (const Vec2 offset : offsets) {
    // The rendered text already has its colour, so the tint is white and carries just the opacity.
    AddQuad(placed, Rect{block.x + offset.x, block.y + offset.y, block.width, block.height}, Rect{0, 0, 1, 1},
            Color{1, 1, 1, opacity});
  }
  Flush(rendered.texture.get());
}

const UiRenderer::RenderedText& UiRenderer::RenderedFor(const std::shared_ptr<Font>& font, const Text& text,
                                                        uint32_t color, int wrapWidth) {
  // The lookup uses this light probe; the full key is built only when the text has to be rendered.
  const TextProbe probe{font.get(), text.text, color, wrapWidth};
  if (auto found = _texts.find(probe); found != _texts.end()) {
    found->second.lastUsedFrame = _frame;
    return found->second;
  }
  TextMeasurer::LayOut(*font, text.text, wrapWidth < 0 ? kUnbounded : static_cast<float>(wrapWidth), _lines);
  int widest = 0;
  for (const std::string& line : _lines) widest = std::max(widest, TextMeasurer::LineWidth(*font, line));
  const int lineSkip = font->lineSkip();
  const int height = lineSkip * static_cast<int>(_lines.size());

  RenderedText entry{nullptr, _frame};
  // Text made only of line breaks has no width, so no surface is created and the entry keeps a
  // null texture, which DrawTextCopies skips.
  SDL_Surface* block =
      widest > 0 ? SDL_CreateRGBSurfaceWithFormat(0, widest, height, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
  if (block != nullptr) {
    const SDL_Color ink{static_cast<Uint8>(color >> 24), static_cast<Uint8>(color >> 16),
                        static_cast<Uint8>(color >> 8), 255};
    const int column = static_cast<int>(text.alignment) % 3;
    for (size_t i = 0; i < _lines.size(); ++i) {
      if (_lines[i].empty()) continue;
      SDL_Surface* line = TTF_RenderUTF8_Blended(font->ttf(), _lines[i].c_str(), ink);
      if (line == nullptr) continue;
      SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);  // copy the glyphs' coverage as the block's alpha
      SDL_Rect at{(widest - line->w) * column / 2, lineSkip * static_cast<int>(i), line->w, line->h};
      SDL_BlitSurface(line, nullptr, block, &at);
      SDL_FreeSurface(line);
    }
    entry.texture = Texture::FromSurface(block);
  }
  // The entry is stored even without a texture, so text that cannot be rendered is not laid out
  // again every frame.
  return _texts.emplace(TextKey{font, text.text, color, wrapWidth}, std::move(entry)).first->second;
}

// Sweeps once every kTextCacheFrames frames rather than each frame, so an unused entry can outlive
// the limit. With a limit of 100, one last used in frame 150 survives the sweep at 200, being 50
// old, and goes at 300.
void UiRenderer::TrimTextCache() {
  if (_frame % kTextCacheFrames != 0) return;
  std::erase_if(_texts,
                [this](const auto& entry) { return _frame - entry.second.lastUsedFrame > kTextCacheFrames; });
}

}  // namespace engine
