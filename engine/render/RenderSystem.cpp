#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RenderSystem::Run(Scene& scene) {
  if (_backend == nullptr) return;
  Screen::SetSize(_backend->width(), _backend->height());
  const Camera* camera = Camera::MainIn(scene);
  _backend->Clear(camera ? camera->backgroundColor : Color::Black());

  // The scene's index by type says at once whether there is any sprite; a screen of UI alone then costs no
  // walk of its elements.
  if (camera != nullptr && scene.FindObjectOfType<SpriteRenderer>() != nullptr) {
    _worldItems.clear();
    int hierarchyIndex = 0;
    for (const Transform* root : scene.roots()) CollectSprites(*root, hierarchyIndex);
    std::sort(_worldItems.begin(), _worldItems.end(), [](const WorldItem& a, const WorldItem& b) {
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
      return a.hierarchyIndex < b.hierarchyIndex;
    });
    for (const WorldItem& item : _worldItems) item.renderer->Draw(*_backend, *camera);
  }

  DrawOverlays();
  _backend->Present();
}

void RenderSystem::CollectSprites(const Transform& transform, int& hierarchyIndex) {
  const GameObject& object = *transform.gameObject();
  if (!object.activeSelf()) return;
  // The transform comes first on every object and is never a sprite renderer.
  const auto& components = object.components();
  for (size_t i = 1; i < components.size(); ++i) {
    auto* renderer = dynamic_cast<const SpriteRenderer*>(components[i].get());
    if (renderer != nullptr && renderer->enabled()) {
      _worldItems.push_back({renderer, renderer->sortingOrder, hierarchyIndex++});
    }
  }
  for (const Transform* child : transform.children()) CollectSprites(*child, hierarchyIndex);
}

void RenderSystem::DrawOverlays() {
  _drawingOverlays = true;
  for (const OverlayEntry& overlay : _overlays) {
    if (!overlay.removed) overlay.draw(*_backend);
  }
  _drawingOverlays = false;
  std::erase_if(_overlays, [](const OverlayEntry& entry) { return entry.removed; });
  for (OverlayEntry& entry : _addedWhileDrawing) InsertOverlay(std::move(entry));
  _addedWhileDrawing.clear();
}

int RenderSystem::AddOverlay(Overlay draw, int order) {
  OverlayEntry entry{_nextOverlayId++, order, std::move(draw)};
  const int id = entry.id;
  if (_drawingOverlays) {
    _addedWhileDrawing.push_back(std::move(entry));
  } else {
    InsertOverlay(std::move(entry));
  }
  return id;
}

void RenderSystem::InsertOverlay(OverlayEntry entry) {
  auto position = std::upper_bound(_overlays.begin(), _overlays.end(), entry.order,
                                   [](int value, const OverlayEntry& other) { return value < other.order; });
  _overlays.insert(position, std::move(entry));
}

void RenderSystem::RemoveOverlay(int id) {
  std::erase_if(_addedWhileDrawing, [id](const OverlayEntry& entry) { return entry.id == id; });
  for (OverlayEntry& entry : _overlays) {
    // While drawing, the list is only marked; it is compacted once the pass is over.
    if (entry.id == id) entry.removed = true;
  }
  if (!_drawingOverlays) std::erase_if(_overlays, [](const OverlayEntry& entry) { return entry.removed; });
}

}  // namespace engine
