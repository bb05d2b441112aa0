// One following step of a held item over a 10 x 10 backpack holding 40 items: the pointer mapping, the cell
// under the item, the collision test, colours, shakes or the merge partner, and the previewed totals.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"
#include "game/Components.h"
#include "game/flow/GameManagerController.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/ItemList.h"

using namespace engine;

namespace {

GameObject* FromTemplate(const char* path, GameObject* parent) {
  const auto loaded = Resources::LoadTemplate(path);
  return loaded ? Instantiate(*loaded, parent->transform()) : nullptr;
}

void BM_FollowCursor(benchmark::State& state) {
  Log::SetEcho(false);
  Input::Reset();
  engine::RegisterEngineComponents();
  RegisterGameComponents();
  ItemList::LoadData();
  {
    Scene scene;
    scene.CreateGameObject("GameManager")->AddComponent<GameManagerController>();
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* holder = scene.CreateGameObject("Templates");
    holder->SetActive(false);
    GameObject* gridObject = scene.CreateGameObject("Grid", canvas->transform());
    gridObject->SetTag("Inventory");
    auto* rect = gridObject->AddComponent<RectTransform>();
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    auto* grid = gridObject->AddComponent<Inventory>();
    grid->SetXSquares(10);
    grid->SetYSquares(10);
    grid->square = FromTemplate("Prefabs/Inventory/Square", holder);
    grid->itemPrefab = FromTemplate("Prefabs/Inventory/Item", holder);
    scene.Tick(1.0f / 60);

    // 40 items on a diagonal pattern, some of them equal to the held one so that merges are previewed too.
    int placed = 0;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        if ((x + 2 * y) % 5 >= 2) continue;
        grid->AddItem(placed % 4 == 0 ? "warrior_potion_common" : "warrior_shield_common", Cell{x, y});
        ++placed;
      }
    }
    InventoryItem* held = grid->AddItemOutSide("warrior_potion_common");
    scene.Tick(1.0f / 60);
    grid->IsEnabled = true;
    held->Grab();

    // Pointer positions over every cell and a few beside the grid.
    std::vector<Vec2> path;
    for (int y = 0; y < 10; ++y) {
      for (int x = -1; x <= 10; ++x) {
        const Vec3 local{7.5f + (static_cast<float>(x) + 0.5f) * 25,
                         -(7.5f + (static_cast<float>(y) + 0.5f) * 25), 0};
        path.push_back(ScreenSpace::WorldToScreen(gridObject->transform()->TransformPoint(local)));
      }
    }
    size_t at = 0;
    for (auto _ : state) {
      InputFeed::MovePointer(path[at]);
      Input::BeginFrame();
      held->FollowCursor();
      at = at + 1 == path.size() ? 0 : at + 1;
    }
    benchmark::DoNotOptimize(held->Collision());
    state.counters["items"] = static_cast<double>(grid->items.size());
  }
  ItemList::Clear();
  Input::Reset();
  Log::SetEcho(true);
}
BENCHMARK(BM_FollowCursor)->Unit(benchmark::kMicrosecond);

}  // namespace
