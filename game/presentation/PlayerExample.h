#pragma once
// A test aid: the keys 1, 2 and 3 add the catalogue items with ids 0, 1 and 2 to the grid, free of charge.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Inventory;

class PlayerExample : public engine::Component {
 public:
  static constexpr const char* kTypeName = "PlayerExample";
  const char* TypeName() const override { return kTypeName; }
  void Start() override;
  void Update() override;

 private:
  engine::Ref<Inventory> inventory;
};
