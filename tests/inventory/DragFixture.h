#pragma once
// The inventory scene with an event system, an enabled grid whose side slots stand in a column to its right,
// and a pointer driven through the InputFeed as a player's would be.
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScreenSpace.h"
#include "tests/support/InventoryFixture.h"

namespace testing_support {

class DragFixture : public InventoryFixture {
 protected:
  DragFixture() {
    engine::Input::Reset();
    scene().GetSystem<engine::EventSystem>();
  }
  ~DragFixture() override { engine::Input::Reset(); }

  Inventory* MakeDragGrid(int columns, int rows, int slots = 0) {
    Inventory* grid = MakeGrid(columns, rows, slots);
    grid->IsEnabled = true;
    auto* side = dynamic_cast<engine::RectTransform*>(grid->NonInventoryParent.Get());
    side->SetAnchorMin({0, 1});
    side->SetAnchorMax({0, 1});
    side->SetAnchoredPosition({static_cast<float>(grid->Padding() + grid->SquareSize() * columns) + 100, 0});
    for (int i = 0; i < slots; ++i) {
      auto* slot = dynamic_cast<engine::RectTransform*>(side->GetChild(i));
      slot->SetSizeDelta({25, 25});
      slot->SetAnchoredPosition({0, -50.0f * static_cast<float>(i) - 25});
    }
    return grid;
  }

  // Screen point of the centre of a footprint of `size` cells whose top-left cell is `cell`.
  static engine::Vec2 ScreenOfCells(Inventory& grid, Cell cell, engine::Vec2 size = {1, 1}) {
    const float s = static_cast<float>(grid.SquareSize());
    const float half = static_cast<float>(grid.Padding()) * 0.5f;
    const engine::Vec3 local{half + (static_cast<float>(cell.x) + size.x * 0.5f) * s,
                             -(half + (static_cast<float>(cell.y) + size.y * 0.5f) * s), 0};
    return engine::ScreenSpace::WorldToScreen(grid.transform()->TransformPoint(local));
  }
  static engine::Vec2 ScreenOfItem(const InventoryItem& item) {
    return engine::ScreenSpace::WorldToScreen(item.transform()->position());
  }

  // Press at `from`, move to `to` over a few frames; the item under `from` is then held.
  void PressAndMove(engine::Vec2 from, engine::Vec2 to, int frames = 4) {
    engine::InputFeed::MovePointer(from);
    StepFrames(1);
    engine::InputFeed::PressPointer();
    StepFrames(1);
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      engine::InputFeed::MovePointer({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      StepFrames(1);
    }
  }
  void ReleasePointer() {
    engine::InputFeed::ReleasePointer();
    StepFrames(1);
  }
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    PressAndMove(from, to);
    ReleasePointer();
  }

  engine::GameObject* SlotItem(Inventory& grid, int index) {
    engine::Transform* slot = grid.NonInventoryItemSlots().at(index).Get();
    return slot->childCount() > 0 ? slot->GetChild(0)->gameObject() : nullptr;
  }
  static bool InGrid(const Inventory& grid, const InventoryItem* item) {
    return std::find(grid.items.begin(), grid.items.end(), item->gameObject()) != grid.items.end();
  }
  static Cell CellOf(const InventoryItem& item) { return {item.positionx, item.positiony}; }
  static int Stat(const char* id, const char* stat) {
    return GameManagerController::instance->warriorsData[id]["Stats"][stat].AsInt();
  }
};

}  // namespace testing_support
