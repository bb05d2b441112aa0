/*
 * Carries the parts of a component that need its object or scene. Enabling goes through the owning
 * object, which calls the hooks; routines and delayed calls go to the scene's scheduler with this
 * component as their owner. Calls by name look the method up among those Methods declares, then
 * use the same member pointer as the typed calls. Scheduling and name() dereference the owning
 * object, so the component must be attached first.
 */
#include "engine/core/Component.h"

#include <functional>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodVisitor.h"
#include "engine/core/Scene.h"
#include "engine/core/SpareBuffers.h"

namespace engine {

Scene& Component::scene() const {
  return _gameObject->scene();
}

const std::string& Component::name() const {
  return _gameObject->name;
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // With no object, or an inactive one, storing the flag is enough: GameObject::Activate reads it
  // later. A component queued for destruction gets no hook from here.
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

namespace {
// Takes the buffers of the text fields that are members of one object (between `begin` and `end`).
class BufferCollector : public FieldVisitor {
 public:
  BufferCollector(const void* begin, size_t size)
      : _begin(static_cast<const char*>(begin)), _end(_begin + size) {}
  void Field(const char*, std::string& value) override {
    if (IsMember(&value)) SpareBuffers<std::string>::Give(value);
  }
  void Field(const char*, bool&) override {}
  void Field(const char*, int&) override {}
  void Field(const char*, float&) override {}
  void Field(const char*, Vec2&) override {}
  void Field(const char*, Vec3&) override {}
  void Field(const char*, Color&) override {}
  void Field(const char*, std::vector<std::string>&) override {}
  void Field(const char*, std::vector<float>&) override {}
  void Reference(const char*, RefField) override {}
  void ReferenceList(const char*, std::vector<RefField>&, void*,
                     void (*)(void*, size_t, std::vector<RefField>&)) override {}
  void RecordList(const char*, void*, size_t, void (*)(void*, size_t),
                  void (*)(void*, size_t, FieldVisitor&)) override {}
  using FieldVisitor::Field;

 private:
  // std::less orders pointers into unrelated objects consistently, which the built-in comparison
  // does not promise. The end is exclusive: for a 64-byte object, offsets 0 to 63 count as
  // members.
  bool IsMember(const void* field) const {
    const auto* at = static_cast<const char*>(field);
    return std::less_equal<>()(_begin, at) && std::less<>()(at, _end);
  }
  const char* _begin;
  const char* _end;
};

// Walks a component's declared methods and keeps the one with the wanted name.
class MethodFinder : public MethodVisitor {
 public:
  explicit MethodFinder(std::string_view wanted) : _wanted(wanted) {}
  Member found = nullptr;

 protected:
  void Offer(const char* name, Member method) override {
    // The first match wins, so when a base declares its methods before the derived class, a
    // repeated name finds the base's entry.
    if (found == nullptr && _wanted == name) found = method;
  }

 private:
  std::string_view _wanted;
};
}  // namespace

void Component::GiveBuffersBack() {
  // The size stays 0 unless Make built the component, and without it the member range is unknown.
  if (_objectSize == 0) return;
  // The cast to a void pointer gives the start of the most derived object, which is where the size
  // counts from; with multiple inheritance `this` may point further in.
  BufferCollector collector(dynamic_cast<const void*>(this), _objectSize);
  Fields(collector);
}

Component::Member Component::FindMethod(std::string_view methodName) const {
  MethodFinder finder(methodName);
  const_cast<Component*>(this)->Methods(finder);  // declaring methods changes nothing
  return finder.found;
}

void Component::Invoke(std::string_view methodName, float delaySeconds) {
  const auto method = FindMethod(methodName);
  if (method == nullptr) {
    Log::Warning("Invoke: '{}' on '{}' declares no method '{}'; nothing is scheduled.", TypeName(), name(),
                 methodName);
    return;
  }
  ScheduleInvoke(method, delaySeconds);
}

bool Component::CallMethod(std::string_view methodName) {
  const auto method = FindMethod(methodName);
  if (method == nullptr) return false;
  (this->*method)();
  return true;
}

void Component::CancelInvoke(std::string_view methodName) {
  // An unknown name must stop here: a null method is what CancelInvoke() without arguments passes
  // on to cancel without naming one.
  if (const auto method = FindMethod(methodName)) CancelScheduledInvoke(method);
}

bool Component::IsInvoking(std::string_view methodName) const {
  const auto method = FindMethod(methodName);
  // The null check keeps an undeclared name from turning into a question about no particular
  // method.
  return method != nullptr && scene().routines().IsInvoking(this, method);
}

}  // namespace engine
