#pragma once
// A clickable control: a click on its object (or on a graphic below it that has no click handler of its
// own) runs onClick, when the button and every canvas group above it are interactable.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// The listeners of one event, run in the order they were added.
class ClickEvent {
 public:
  void AddListener(std::function<void()> listener);
  void RemoveAllListeners();
  void Invoke();
  int listenerCount() const { return static_cast<int>(_listeners.size()); }

 private:
  std::vector<std::function<void()>> _listeners;
};

class Button : public Component, public IPointerClickHandler {
 public:
  static constexpr const char* kTypeName = "Button";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  bool interactable = true;
  ClickEvent onClick;
  // Calls wired in data, run after onClick's listeners: "OBJECT_PATH Type.Action", e.g.
  // "/Canvas/Grid Inventory.AutoSort" (the action is a method the type declares in Methods()). The
  // object may be inactive (a closed panel that the call opens).
  std::vector<std::string> onClickCalls;

  // The button's own flag and the canvas groups above it.
  bool IsInteractable() const;
  void OnPointerClick(PointerEventData& eventData) override;

 private:
  void RunWiredCalls();
};

}  // namespace engine
