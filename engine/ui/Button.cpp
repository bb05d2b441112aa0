#include "engine/ui/Button.h"

#include <utility>

#include "engine/core/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void ClickEvent::AddListener(std::function<void()> listener) {
  if (listener) _listeners.push_back(std::move(listener));
}

void ClickEvent::RemoveAllListeners() {
  _listeners.clear();
}

void ClickEvent::Invoke() {
  // A listener may add or remove listeners; those added run from the next click, and a cleared list stops.
  const size_t count = _listeners.size();
  for (size_t i = 0; i < count && i < _listeners.size(); ++i) {
    std::function<void()> listener = _listeners[i];  // a copy: the listener may clear the list
    listener();
  }
}

void Button::Fields(FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("interactable", interactable);
}

bool Button::IsInteractable() const {
  return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
