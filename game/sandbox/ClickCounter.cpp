/*
 * Awake subscribes to the button on the same object and shows the starting count; each click then
 * raises the count and rewrites the label. Without a button the count is still shown, and without
 * a label clicks still count.
 */
#include "game/sandbox/ClickCounter.h"

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void ClickCounter::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("clicks", clicks);
  visitor.Field("label", label);
}

void ClickCounter::Awake() {
  if (auto* button = gameObject()->GetComponent<engine::Button>()) {
    // The button may outlive this component, so the listener checks that it still exists.
    engine::Ref<ClickCounter> self(this);
    button->onClick.AddListener([self] {
      if (self) self->CountClick();
    });
  }
  ShowCount();
}

void ClickCounter::CountClick() {
  ++clicks;
  ShowCount();
}

void ClickCounter::ShowCount() {
  if (label) label->text = fmt::format("Clicks: {}", clicks);
}
