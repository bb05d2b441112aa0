#pragma once
// The scene's drawing, in the Render phase of the frame: clear to the main camera's background, draw the
// world's sprites by sortingOrder and then hierarchy order (depth first, a later sibling on top), then the
// overlays (the UI canvas, lines, particles) in their order, then present. Without a backend (headless
// runs) it draws nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class RenderBackend;
class SpriteRenderer;
class Transform;

class RenderSystem : public SceneSystem {
 public:
  using Overlay = std::function<void(RenderBackend&)>;

  FramePhase Phase() const override { return FramePhase::Render; }
  void Run(Scene& scene) override;

  void SetBackend(RenderBackend* backend) { _backend = backend; }  // not owned; null turns drawing off
  RenderBackend* backend() const { return _backend; }

  // Draws after the world; lower `order` first, equal orders in the order added. Returns an id for removal.
  // Both are safe from inside an overlay: an overlay added then first draws next frame.
  int AddOverlay(Overlay draw, int order = 0);
  void RemoveOverlay(int id);

 private:
  struct WorldItem {
    uint64_t order;          // sortingOrder, then the object's hierarchy order, as one number
    uint32_t creationOrder;  // among renderers, so that two on one object keep their order
    const SpriteRenderer* renderer;
  };
  struct OverlayEntry {
    int id;
    int order;
    Overlay draw;
    bool removed = false;  // set while drawing: an overlay may remove itself, so its callable must live on
  };
  void CollectSprites(Scene& scene);
  void InsertOverlay(OverlayEntry entry);
  void DrawOverlays();

  RenderBackend* _backend = nullptr;
  std::vector<const SpriteRenderer*> _renderers;  // reused every frame
  std::vector<WorldItem> _worldItems;             // reused every frame
  std::vector<OverlayEntry> _overlays;
  std::vector<OverlayEntry> _addedWhileDrawing;
  bool _drawingOverlays = false;
  int _nextOverlayId = 1;
};

}  // namespace engine
