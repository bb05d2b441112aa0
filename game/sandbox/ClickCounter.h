#pragma once
// Counts the clicks on the Button beside it and shows the count on a label ("Clicks: 2").
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class ClickCounter : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ClickCounter";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;

  int clicks = 0;
  engine::Ref<engine::Text> label;

  void CountClick();

 private:
  void ShowCount();
};
