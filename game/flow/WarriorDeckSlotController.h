#pragma once
// A grid item at work in a battle: spawns its warriors at once and again each time its cooldown runs out,
// shows the cooldown on the item's fill image and punches the item at every spawn. The game manager attaches
// and configures it at each battle start and removes it when the wave or the run ends. Selling it stops it
// and pays food.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/Types.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class WarriorDeckSlotController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WarriorDeckSlotController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;  // the card's controls

  // Spawns warriorsCount warriors, punches the card and starts the cooldown; a cooldown still running is
  // stopped first, so a slot never runs two.
  void DoSpawn();
  // The same, for a control on the card.
  void Spawn();
  // Counts "SpawnTime" of frame time (held while the game is paused), then spawns again. A "SpawnTime" of
  // 0 or less, or a missing one, ends it with a warning: the slot has spawned once and stays quiet.
  engine::Routine SpawnCooldown();
  // Pays warriorsCount x tier factor (1, 3, 6) x "SellWarriorForFood" food, shows "+<food>" and clears the
  // card. A cleared card sells for nothing.
  void SellWarriors();
  int calculateWarriorSellFood() const;
  // Stops the cooldown (no further spawns) and empties the fill.
  void ClearCard();

  std::string warriorID() const;
  bool IsCleared() const { return _cleared; }

  engine::Ref<engine::Image> warriorImage;
  engine::Ref<engine::Image> spawnCooldownFillBar;  // its parent object takes the spawn punch
  engine::Ref<engine::Text> warriorsSellPriceText;
  engine::Ref<engine::GameObject> SellEffect;
  engine::Ref<engine::Text> SellEffectText;
  int warriorsCount = 1;
  ::WarriorTier WarriorTier = ::WarriorTier::Common;
  ::WarriorType WarriorType = ::WarriorType::Sword;

 private:
  void PunchCard();

  engine::RoutineHandle _cooldown;
  bool _cleared = false;
};
