#pragma once
// A headless scene with the shipped catalogue and data, a game manager, a canvas, and the square and item
// templates built as originals under an inactive holder (so the originals never wake).
#include <string>

#include "engine/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Components.h"
#include "game/flow/GameManagerController.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryItem.h"
#include "game/inventory/ItemList.h"
#include "tests/support/SceneFixture.h"

namespace testing_support {

class InventoryFixture : public SceneFixture {
 protected:
  static constexpr engine::Color kDefault{0.1f, 0.1f, 0.1f, 1};
  static constexpr engine::Color kHighlight{0, 1, 0, 1};
  static constexpr engine::Color kMerge{1, 1, 0, 1};

  InventoryFixture() {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    ItemList::LoadData();
    Create("GameManager")->AddComponent<GameManagerController>();
    canvas = Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* holder = Create("Templates");
    holder->SetActive(false);
    squareOriginal = FromTemplate("Prefabs/Inventory/Square", holder);
    itemOriginal = FromTemplate("Prefabs/Inventory/Item", holder);
  }

  engine::GameObject* FromTemplate(const char* path, engine::GameObject* parent) {
    auto loaded = engine::Resources::LoadTemplate(path);
    EXPECT_NE(loaded, nullptr) << path;
    return loaded ? engine::Instantiate(*loaded, parent->transform()) : nullptr;
  }

  engine::Text* Label(const char* name, engine::GameObject* parent) {
    engine::GameObject* object = Create(name, parent);
    object->AddComponent<engine::RectTransform>();
    return object->AddComponent<engine::Text>();
  }

  // A grid of columns x rows anchored at the canvas's top-left, with labels and `slots` side slots; one frame
  // is stepped so that the grid builds its cells and the game manager reads its documents.
  Inventory* MakeGrid(int columns, int rows, int slots = 0) {
    engine::GameObject* object = Create("Grid", canvas);
    object->SetTag("Inventory");
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    Inventory* grid = object->AddComponent<Inventory>();
    grid->SetXSquares(columns);
    grid->SetYSquares(rows);
    grid->square = squareOriginal;
    grid->itemPrefab = itemOriginal;
    grid->defaultColor = kDefault;
    grid->highlightColor = kHighlight;
    grid->mergeColor = kMerge;
    grid->collisionColor = {1, 0, 0, 1};
    grid->totalDamageText = Label("Damage", canvas);
    grid->totalHealthText = Label("Health", canvas);
    grid->totalShieldText = Label("Shield", canvas);
    grid->totalDamageChangeText = Label("DamageChange", canvas);
    grid->totalHealthChangeText = Label("HealthChange", canvas);
    grid->totalShieldChangeText = Label("ShieldChange", canvas);
    engine::GameObject* side = Create("Side", object);
    side->AddComponent<engine::RectTransform>();
    grid->NonInventoryParent = side->transform();
    for (int i = 0; i < slots; ++i)
      Create(("Slot" + std::to_string(i)).c_str(), side)->AddComponent<engine::RectTransform>();
    StepFrames(1);
    return grid;
  }

  // An item of the catalogue identifier placed at a cell, through the grid, after its first frame.
  InventoryItem* Place(Inventory& grid, const char* id_s, Cell cell) {
    InventoryItem* item = grid.AddItem(id_s, cell);
    EXPECT_NE(item, nullptr) << id_s;
    StepFrames(1);
    return item;
  }

  int LiveItemObjects() { return static_cast<int>(scene().FindObjectsOfType<InventoryItem>().size()); }

  engine::GameObject* canvas = nullptr;
  engine::GameObject* squareOriginal = nullptr;
  engine::GameObject* itemOriginal = nullptr;
};

}  // namespace testing_support
