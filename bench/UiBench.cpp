// The pointer work the UI does every frame: raycasting a grid of images, and a whole frame of the event
// system while an item is dragged across it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// Receives the drag at almost no cost: the begin and end handlers do nothing and OnDrag only sums
// the horizontal delta, so the event system dominates the timing.
class DragTarget : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& data) override { moved += data.delta.x; }
  void OnEndDrag(PointerEventData&) override {}
  float moved = 0;
};

RectTransform* AddRect(Scene& scene, Transform* parent, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  auto* rect = scene.CreateGameObject("rect", parent)->AddComponent<RectTransform>();
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetPivot(pivot);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return rect;
}

// A canvas with panels holding a square grid of `cells` images (as the backpack builds), each square with
// a child image, and one draggable item on top.
GameObject* BuildGrid(Scene& scene, int cells) {
  GameObject* canvas = scene.CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  RectTransform* panel =
      AddRect(scene, canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 1000});
  // Rounds up so that every cell finds a place: 36 cells give a side of 6 and squares of about
  // 166.7.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(cells))));
  const float square = 1000.0f / static_cast<float>(side);
  RectTransform* grid = AddRect(scene, panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 1000});
  for (int i = 0; i < cells; ++i) {
    // Anchor and pivot (0, 1) measure from the top left, so rows go down through negative y: with
    // 6 a side, cell 7 is in column 1, row 1, at about (166.7, -166.7).
    const Vec2 at{(i % side) * square, -(i / side) * square};
    RectTransform* cell = AddRect(scene, grid, {0, 1}, {0, 1}, at, {square, square});
    cell->gameObject()->AddComponent<Image>();
    AddRect(scene, cell, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {square - 4, square - 4})
        ->gameObject()
        ->AddComponent<Image>();
  }
  RectTransform* item = AddRect(scene, grid, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {square, square});
  item->gameObject()->AddComponent<Image>();
  return item->gameObject();
}

void BM_RaycastGrid(benchmark::State& state) {
  Scene scene;
  BuildGrid(scene, static_cast<int>(state.range(0)));
  std::vector<RaycastResult> hits;
  float x = 100;
  for (auto _ : state) {
    EventSystem::RaycastAll(scene, {x, 480}, hits);
    benchmark::DoNotOptimize(hits.data());
    x = x > 400 ? 100 : x + 1;
  }
  // Counts two images per cell, the square and its child; the single item on top is left out.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_RaycastGrid)->Arg(36)->Arg(144)->Arg(576)->Unit(benchmark::kMicrosecond);

void BM_EventSystemFrameWhileDragging(benchmark::State& state) {
  Input::Reset();
  Scene scene;
  BuildGrid(scene, static_cast<int>(state.range(0)))->AddComponent<DragTarget>();
  scene.GetSystem<EventSystem>();
  InputFeed::MovePointer({270, 480});
  InputFeed::PressPointer();
  // Runs one frame before timing so that the press is taken in there, and the timed frames see the
  // pointer move while held down.
  scene.Tick(1.0f / 60);
  float x = 270;
  for (auto _ : state) {
    // Once x passes 500 it jumps back to 40, so one frame in each sweep carries a large backward
    // move instead of 3.
    x = x > 500 ? 40 : x + 3;
    InputFeed::MovePointer({x, 480});
    scene.Tick(1.0f / 60);
  }
  // The pointer is never released above and its state is not held by this scene, so without the
  // reset the press could carry over into the next benchmark.
  Input::Reset();
}
BENCHMARK(BM_EventSystemFrameWhileDragging)->Arg(36)->Arg(144)->Arg(576)->Unit(benchmark::kMicrosecond);

}  // namespace
