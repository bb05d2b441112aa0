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

  if (camera != nullptr) {
    CollectSprites(scene);
    for (const WorldItem& item : _worldItems) item.renderer->Draw(*_backend, *camera);
  }

  DrawOverlays();
  _backend->Present();
}

// The scene's index by type lists the live renderers in creation order, which is also their order on each
// object, so no walk casts every component; hierarchy order comes from the scene's numbering, which only
// walks again after the hierarchy changed.
void RenderSystem::CollectSprites(Scene& scene) {
  _worldItems.clear();
  scene.FindObjectsOfType(_renderers);
  if (_renderers.empty()) return;
  scene.NumberHierarchy();
  for (size_t i = 0; i < _renderers.size(); ++i) {
    const SpriteRenderer* renderer = _renderers[i];
    if (!renderer->enabled()) continue;
    // The sorting order's sign bit flipped makes the unsigned number order as the signed one.
    const uint64_t sorting = static_cast<uint32_t>(renderer->sortingOrder) ^ 0x80000000u;
    const auto hierarchy = static_cast<uint32_t>(renderer->transform()->hierarchyOrder());
    _worldItems.push_back({sorting << 32 | hierarchy, static_cast<uint32_t>(i), renderer});
  }
  std::sort(_worldItems.begin(), _worldItems.end(), [](const WorldItem& a, const WorldItem& b) {
    return a.order != b.order ? a.order < b.order : a.creationOrder < b.creationOrder;
  });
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
