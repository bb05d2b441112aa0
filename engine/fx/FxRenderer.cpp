/*
 * Draws lines and particles by walking the scene's transform tree from an overlay callback. Draw
 * sets the camera and backend that the other methods use, so Visit and the drawing helpers may run
 * only inside it. Textures are cached by sprite name and kept from frame to frame.
 */
#include "engine/fx/FxRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/Resources.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace engine {

// The callback's shared_ptr is what keeps the renderer alive after this returns. The renderer
// holds the scene by reference, so the overlay must not run once the scene is gone.
void FxRenderer::Install(Scene& scene) {
  auto renderer = std::make_shared<FxRenderer>(scene);
  scene.GetSystem<RenderSystem>().AddOverlay([renderer](RenderBackend& backend) { renderer->Draw(backend); },
                                             kOverlayOrder);
}

void FxRenderer::Draw(RenderBackend& backend) {
  _camera = Camera::MainIn(_scene);
  if (_camera == nullptr) return;
  // Most frames have no effect alive: the scene's index by type says so without walking every object.
  if (_scene.FindObjectOfType<LineRenderer>() == nullptr &&
      _scene.FindObjectOfType<ParticleSystem>() == nullptr)
    return;
  _backend = &backend;
  for (const Transform* root : _scene.roots()) Visit(*root);
  _backend = nullptr;
}

void FxRenderer::Visit(const Transform& transform) {
  const GameObject& object = *transform.gameObject();
  // Returning before the children are visited leaves out the whole subtree, so testing the
  // object's own flag is enough. A disabled component, by contrast, hides only itself.
  if (!object.activeSelf()) return;
  const auto& components = object.components();
  for (size_t i = 1; i < components.size(); ++i) {
    const Component* component = components[i].get();
    if (!component->enabled()) continue;
    if (const auto* line = dynamic_cast<const LineRenderer*>(component)) {
      DrawLine(*line);
    } else if (const auto* particles = dynamic_cast<const ParticleSystem*>(component)) {
      DrawParticles(*particles);
    }
  }
  for (const Transform* child : transform.children()) Visit(*child);
}

void FxRenderer::DrawLine(const LineRenderer& line) {
  const auto points = line.positions();
  if (points.size() < 2) return;
  auto toScreen = [&](Vec3 point) {
    if (!line.useWorldSpace) point = line.transform()->TransformPoint(point);
    return _camera->WorldToScreenPoint(point).xy();
  };
  // Each point is projected once and carried over as the start of the next segment, so 3 points
  // make 2 segments.
  Vec2 from = toScreen(points[0]);
  for (size_t i = 1; i < points.size(); ++i) {
    const Vec2 to = toScreen(points[i]);
    _backend->DrawLine(from, to, line.color);
    from = to;
  }
}

void FxRenderer::DrawParticles(const ParticleSystem& system) {
  const auto particles = system.particles();
  if (particles.empty()) return;
  Texture* texture = system.sprite.empty() ? nullptr : TextureFor(system.sprite);
  const float pixelsPerUnit = _camera->pixelsPerUnit();
  for (const Particle& particle : particles) {
    const Vec2 centre = _camera->WorldToScreenPoint(Vec3(particle.position.x, particle.position.y, 0)).xy();
    // Particle size is in world units: 0.5 at 100 pixels per unit gives a side of 50.
    const float side = particle.size * pixelsPerUnit;
    if (texture != nullptr) {
      QuadPlacement placement;
      placement.position = centre;
      placement.size = {side, side};
      placement.color = particle.color;
      const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
      _backend->DrawTexture(*texture, whole, placement);
    } else {
      // The rectangle starts at its corner, so half a side is taken off: centre (200, 100) with
      // side 50 starts at (175, 75).
      _backend->FillRect({centre.x - side / 2, centre.y - side / 2, side, side}, particle.color);
    }
  }
}

// The map keeps ownership, so callers get a plain pointer that they must not delete.
Texture* FxRenderer::TextureFor(const std::string& sprite) {
  auto found = _textures.find(sprite);
  if (found == _textures.end()) {
    found = _textures.emplace(sprite, Resources::LoadTexture(sprite, kParticleSpriteSize)).first;
  }
  return found->second.get();
}

}  // namespace engine
