/*
 * Each frame Update empties _shown, finds the item under the pointer, turns it into circles and
 * hands them to a fixed pool of line renderers. The pool is made in Awake, and ring i draws entry
 * i of _shown; rings beyond the list are switched off, so an empty list hides them all. Ring
 * points are kept between frames and rebuilt only when a ring's radius changes.
 */
#include "game/flow/WarriorRangeCircles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fx/LineRenderer.h"
#include "engine/input/Input.h"
#include "game/battle/UnitCombat.h"
#include "game/battle/WarriorController.h"
#include "game/flow/GameManagerController.h"
#include "game/flow/WarriorDeckSlotController.h"
#include "game/inventory/InventoryItem.h"

namespace {

// A second ring just inside the first makes the line two pixels thick at the usual zoom.
constexpr float kInnerRingOffset = 0.035f;  // world units
constexpr int kMinSegments = 8;
constexpr int kMaxSegments = 256;

}  // namespace

void WarriorRangeCircles::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("color", color);
  visitor.Field("segments", segments);
}

void WarriorRangeCircles::Awake() {
  // Draw divides by segments to get its angles, so a 0 set in the scene must not get through.
  segments = std::clamp(segments, kMinSegments, kMaxSegments);
  _rings.reserve(kMaxCircles);
  // -1 matches no drawn radius, since only radii above 0 are drawn, so a ring gets its points on
  // first use.
  _ringRadius.assign(kMaxCircles, -1.0f);
  _shown.reserve(kMaxCircles);
  _points.reserve(static_cast<size_t>(2 * (segments + 1)));
  for (int i = 0; i < kMaxCircles; ++i) {
    engine::GameObject* ring = scene().CreateGameObject("Ring", transform());
    auto* line = ring->AddComponent<engine::LineRenderer>();
    // Points are relative to the ring's own object, so Draw can follow a moving warrior by setting
    // the position alone.
    line->useWorldSpace = false;
    line->color = color;
    line->SetEnabled(false);
    _rings.emplace_back(line);
  }
}

void WarriorRangeCircles::Update() {
  _shown.clear();
  if (const InventoryItem* item = HoveredItem()) CollectCircles(*item);
  Draw();
}

InventoryItem* WarriorRangeCircles::HoveredItem() {
  engine::EventSystem::RaycastAll(scene(), engine::Input::mousePosition(), _hits);
  for (const engine::RaycastResult& hit : _hits) {
    engine::GameObject* object = hit.gameObject.Get();
    if (object == nullptr) continue;
    // The first thing under the pointer decides: a panel or a menu in front hides the items behind it.
    return object->GetComponentInParent<InventoryItem>();
  }
  return nullptr;
}

void WarriorRangeCircles::CollectCircles(const InventoryItem& item) {
  const Item* record = item.M_item();
  if (record == nullptr) return;
  const auto* slot = item.gameObject()->GetComponent<WarriorDeckSlotController>();
  // A slot at work shows its living warriors, even if there are none; an item with no slot, or
  // with a cleared one, goes on to the single circle at the spawn point.
  if (slot != nullptr && !slot->IsCleared()) {
    scene().FindGameObjectsWithTag("Warrior", _warriors);
    for (engine::GameObject* object : _warriors) {
      const auto* warrior = object->GetComponent<WarriorController>();
      if (warrior == nullptr || warrior->isDead || warrior->warriorID != record->id_s) continue;
      if (_shown.size() == static_cast<size_t>(kMaxCircles)) break;
      const engine::Vec2 point =
          UnitCombat::WarriorPoint(object->transform()->position(), warrior->WarriorSize);
      _shown.push_back({{point.x, point.y, 0}, warrior->actRange});
    }
    return;
  }
  const GameManagerController* manager = GameManagerController::instance;
  if (manager == nullptr || !manager->spawnPointWarrior) return;
  _shown.push_back({manager->spawnPointWarrior->position(), WarriorController::AttackRangeFor(record->id_s)});
}

void WarriorRangeCircles::Draw() {
  for (size_t i = 0; i < _rings.size(); ++i) {
    engine::LineRenderer* line = _rings[i].Get();
    if (line == nullptr) continue;
    const bool used = i < _shown.size() && _shown[i].radius > 0;
    line->SetEnabled(used);
    if (!used) continue;
    line->transform()->SetPosition(_shown[i].centre);
    line->color = color;
    // A hidden ring keeps its points as well, so showing the same radius again needs no rebuild.
    if (_ringRadius[i] == _shown[i].radius) continue;
    _ringRadius[i] = _shown[i].radius;
    _points.clear();
    // Both circles go into one line: with 64 segments that is 2 x 65 = 130 points, first at the
    // full radius, then 0.035 closer in. The max keeps a tiny radius from turning negative.
    for (const float radius : {_shown[i].radius, std::max(0.0f, _shown[i].radius - kInnerRingOffset)}) {
      // The extra step at a full turn repeats the first point and closes the circle. Both circles
      // start and end at angle 0, so the join between them is one short straight piece.
      for (int step = 0; step <= segments; ++step) {
        const float angle =
            2 * std::numbers::pi_v<float> * static_cast<float>(step) / static_cast<float>(segments);
        _points.push_back({radius * std::cos(angle), radius * std::sin(angle), 0});
      }
    }
    line->SetPositions(_points);
  }
}
