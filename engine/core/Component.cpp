#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform* Component::transform() const {
  return _gameObject->transform();
}

Scene& Component::scene() const {
  return _gameObject->scene();
}

const std::string& Component::name() const {
  return _gameObject->name;
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (_gameObject == nullptr || !_gameObject->activeInHierarchy() || _destroyQueued) return;
  if (enabled) {
    _gameObject->Activate(*this);
  } else {
    _gameObject->Deactivate(*this);
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return scene().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
  scene().routines().Stop(handle);
}

void Component::StopAllCoroutines() {
  scene().routines().StopAll(this);
}

void Component::ScheduleInvoke(void (Component::*method)(), float delaySeconds) {
  scene().routines().ScheduleInvoke(this, method, delaySeconds);
}

void Component::CancelScheduledInvoke(void (Component::*method)()) {
  scene().routines().CancelInvoke(this, method);
}

void Component::CancelInvoke() {
  scene().routines().CancelInvoke(this, nullptr);
}

bool Component::IsInvoking() const {
  return scene().routines().IsInvoking(this);
}

}  // namespace engine
