// One whole frame of the backpack scene drawn offscreen at 540 x 960: a grid of 6 x 5 cells holding a dozen
// items with their footprint tiles, the side area, the totals and the controls; resting, and with one item
// held above everything (drawn after the rest of the canvas) while the tiles show where it would land.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiRenderer.h"
#include "game/Components.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/ItemList.h"

using namespace engine;

namespace {

void BM_BackpackFrame(benchmark::State& state) {
  const bool holding = state.range(0) != 0;
  Log::SetEcho(false);
  Input::Reset();
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  auto backend = OffscreenBackend::Create(540, 960);
  {
    Scene scene;
    scene.GetSystem<RenderSystem>().SetBackend(backend.get());
    UiRenderer::Install(scene);
    if (!SceneFile::Load(scene, "Scenes/InventorySandbox")) {
      state.SkipWithError("the backpack scene did not load");
      return;
    }
    scene.Tick(1.0f / 60);
    auto* grid = scene.Find("/Canvas/Grid")->GetComponent<Inventory>();
    InventoryItem* last = nullptr;
    for (int id : {10, 13, 1, 4, 7, 11, 14, 2, 5, 8, 12, 15}) {
      if (InventoryItem* item = grid->AddItem(id)) last = item;
    }
    for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60);
    if (holding && last != nullptr) {
      InputFeed::MovePointer({270, 600});
      last->Grab();
    }
    scene.Tick(1.0f / 60);
    for (auto _ : state) scene.Tick(1.0f / 60);
    scene.GetSystem<RenderSystem>().SetBackend(nullptr);
  }
  ItemList::Clear();
  Input::Reset();
}
BENCHMARK(BM_BackpackFrame)->ArgNames({"holding"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
