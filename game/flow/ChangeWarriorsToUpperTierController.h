#pragma once
// A developer's tool: replaces every warrior on the field by the warrior of the next tier (Common, Rare,
// Epic, then Common again) at the same place. The key F9 triggers it, and only in runs started with
// --debug (keyEnabled).
#include "engine/core/Component.h"

class ChangeWarriorsToUpperTierController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ChangeWarriorsToUpperTierController";
  const char* TypeName() const override { return kTypeName; }
  void Update() override;

  // Set by the application for --debug; off otherwise, so a release run never reacts to the key.
  static inline bool keyEnabled = false;

  // The tier of each warrior comes from its warriors-document entry ("Tier"); its identifier has every
  // lower-case occurrence of that tier's name replaced by the next tier's. The new warriors do not join the
  // game manager's list.
  void UpgradeWarriorsTier();
};
