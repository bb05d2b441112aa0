#pragma once
// Draws the world's effects as a RenderSystem overlay, after the sprites and below the UI: every active
// LineRenderer as straight segments between its points, and every live particle as its sprite tinted by the
// particle's colour (a filled square of that colour when the system names no sprite or it fails to load).
// Nothing is drawn without a main camera.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Camera;
class LineRenderer;
class ParticleSystem;
class RenderBackend;
class Scene;
class Texture;
class Transform;

class FxRenderer {
 public:
  static constexpr int kOverlayOrder = 50;        // below UiRenderer::kOverlayOrder
  static constexpr int kParticleSpriteSize = 64;  // pixels an SVG particle sprite is drawn at

  // Adds a renderer for `scene` to the scene's RenderSystem; it lives as long as that overlay.
  static void Install(Scene& scene);

  explicit FxRenderer(const Scene& scene) : _scene(scene) {}
  void Draw(RenderBackend& backend);

 private:
  void Visit(const Transform& transform);
  void DrawLine(const LineRenderer& line);
  void DrawParticles(const ParticleSystem& system);
  Texture* TextureFor(const std::string& sprite);

  const Scene& _scene;
  RenderBackend* _backend = nullptr;
  const Camera* _camera = nullptr;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;  // null: failed, not retried
};

}  // namespace engine
