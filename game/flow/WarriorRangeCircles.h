#pragma once
// The attack range of a warrior while the pointer rests on its item: in preparation one circle around the
// warriors' spawn point, with the reach a warrior of that item would have (its stored level); in battle,
// where the item is a deck slot, one circle around each living warrior of the item's kind, with that
// warrior's own reach. A circle is centred on the warrior's engagement point, so an enemy whose own
// engagement point is inside it is within reach. Everything hides when the pointer leaves the item or
// something covers it.
//
// Sits on a world object of the game scene; its circles are line renderers made once, below it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class LineRenderer;
}
class InventoryItem;

class WarriorRangeCircles : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WarriorRangeCircles";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;  // makes the circles
  void Update() override;

  struct Circle {
    engine::Vec3 centre;
    float radius = 0;
  };
  // The circles drawn this frame, in the order of the warriors found.
  const std::vector<Circle>& Shown() const { return _shown; }

  static constexpr int kMaxCircles = 48;  // more living warriors of one kind than this show no more rings

  // --- Set in the scene ---
  engine::Color color = engine::Color(1.0f, 0.95f, 0.6f, 0.85f);
  int segments = 64;  // straight pieces per ring

 private:
  InventoryItem* HoveredItem();
  void CollectCircles(const InventoryItem& item);
  void Draw();

  std::vector<engine::Ref<engine::LineRenderer>> _rings;
  std::vector<float> _ringRadius;  // the radius each ring's points were made for
  std::vector<Circle> _shown;
  std::vector<engine::RaycastResult> _hits;    // kept so that the per-frame raycast does not allocate
  std::vector<engine::GameObject*> _warriors;  // likewise for the search of the living warriors
  std::vector<engine::Vec3> _points;           // one ring's points, reused
};
