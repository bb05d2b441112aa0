#include "engine/ui/Button.h"

#include <string_view>
#include <utility>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {

// The object at a scene path ("/Canvas/Panel"), inactive ones included: a wired call is a reference, and
// the usual target of one that opens a panel is that hidden panel.
GameObject* FindIncludingInactive(const Scene& scene, std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (Transform* root : scene.roots()) {
    if (root->gameObject()->name != rootName) continue;
    if (Transform* found = rest.empty() ? root : root->Find(rest)) return found->gameObject();
  }
  return nullptr;
}

}  // namespace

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
  visitor.Field("onClickCalls", onClickCalls);
}

bool Button::IsInteractable() const {
  return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
  if (!IsInteractable()) return;
  onClick.Invoke();
  RunWiredCalls();
}

// Looked up at each click, so a call may name an object that is created or woken later.
void Button::RunWiredCalls() {
  for (const std::string& call : onClickCalls) {
    const size_t space = call.rfind(' ');
    const size_t dot = call.rfind('.');
    if (space == std::string::npos || dot == std::string::npos || dot < space) {
      Log::Warning("Button '{}': the call \"{}\" is not \"OBJECT_PATH Type.Action\"", name(), call);
      continue;
    }
    const std::string path = call.substr(0, space);
    const std::string type = call.substr(space + 1, dot - space - 1);
    const std::string action = call.substr(dot + 1);
    GameObject* target = FindIncludingInactive(scene(), path);
    Component* component = nullptr;
    if (target != nullptr) {
      for (const auto& candidate : target->components()) {
        if (type == candidate->TypeName()) component = candidate.get();
      }
    }
    if (component == nullptr || !component->CallMethod(action))
      Log::Warning("Button '{}': nothing answers the call \"{}\"", name(), call);
  }
}

}  // namespace engine
