#pragma once
// The numbers that rise and fade over units as they are hit or healed: white over a hit enemy, red over a
// hit warrior, green with a plus over a healed unit, each with a dark rim.
//
// One component, on a rect under the canvas, owns a fixed ring of labels made when it wakes; a new number
// takes the next label of the ring, so when every label is in flight the oldest is reused. Showing a number
// formats it into the label's own text without a heap allocation, and nothing is created or destroyed
// while a battle runs. The labels follow game time (at 3x they rise three times as fast, and they stop with
// nothing else). The player's "damageNumbersShown" switch is read at every number, so switching it off
// hides the numbers in flight and shows no new ones from then on.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

enum class FloatingNumberKind { EnemyHurt, WarriorHurt, Heal };

class FloatingNumbers : public engine::Component {
 public:
  static constexpr const char* kTypeName = "FloatingNumbers";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;  // makes the ring of labels
  void OnDestroy() override;
  void Update() override;

  // The scene's numbers, or null when the scene has none.
  static FloatingNumbers* Current() { return _current; }
  // Where damage and heals are applied: a number of `amount` rising from the world point `at`. Nothing
  // without a FloatingNumbers in the scene, with the switch off, or for an amount that is not above 0 (a
  // heal of a unit already at full health).
  static void Show(FloatingNumberKind kind, engine::Vec3 at, float amount);

  // Numbers still in flight.
  int AliveCount() const;
  // The label a number uses: its text, colour and place; for tests and tools.
  const engine::Text* Label(int index) const;

  // --- Set in the scene ---
  int capacity = 256;         // labels in the ring: at most this many numbers in flight
  float lifetime = 0.9f;      // game seconds from appearing to gone
  float riseDistance = 1.2f;  // world units risen over the lifetime
  int fontSize = 48;          // canvas units
  engine::Color enemyHurtColor = engine::Color::White();
  engine::Color warriorHurtColor = engine::Color(1.0f, 0.3f, 0.25f, 1.0f);
  engine::Color healColor = engine::Color(0.35f, 1.0f, 0.4f, 1.0f);
  // A dark rim keeps the numbers readable over grass, pink goblins and white warriors alike.
  engine::Color outlineColor = engine::Color(0.1f, 0.08f, 0.06f, 0.85f);
  float outlineWidth = 3;  // canvas units

 private:
  struct Number {
    engine::Ref<engine::Text> label;
    engine::Vec3 from;
    float age = 0;
    bool alive = false;
  };

  void Spawn(FloatingNumberKind kind, engine::Vec3 at, float amount);
  void Place(Number& number);
  void Retire(Number& number);
  void RetireAll();

  static inline FloatingNumbers* _current = nullptr;
  std::vector<Number> _numbers;  // the ring, made once in Awake
  int _next = 0;                 // the ring's next label: the oldest in flight once every label is taken
  int _alive = 0;
};
