#pragma once
// A behaviour attached to a GameObject. Game classes derive from Component and override the hooks they need.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class FieldVisitor;
class MethodVisitor;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  // Makes a component that knows which per-frame hooks its type overrides, so the scene's Update and
  // LateUpdate walks pass over those it leaves empty. AddComponent<T>() and the registry's factories use it;
  // a component made any other way is walked for both.
  template <typename T, typename... Args>
  static std::unique_ptr<T> Make(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    static_cast<Component&>(*component)._frameHooks = FrameHooksOf<T>();
    static_cast<Component&>(*component)._objectSize = sizeof(T);
    return component;
  }

  GameObject* gameObject() const { return _gameObject; }
  Transform* transform() const { return _transform; }
  Scene& scene() const;
  const std::string& name() const;

  // A disabled component gets no Update or LateUpdate; its routines keep running (only deactivating the
  // object stops them).
  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return _onEnableCalled; }

  // --- Lifecycle hooks (all called on the main thread, by the Scene) ---
  // Once, when the object first becomes active in the hierarchy: during Instantiate or AddComponent, after
  // every component of the new objects exists and template references are resolved. Time is the frame's.
  virtual void Awake() {}
  // Each time the component becomes enabled and active in the hierarchy; right after Awake the first time.
  virtual void OnEnable() {}
  // Once, at the start of the first frame step in which the component is active and enabled, before its
  // first Update. Objects created during a frame start on the next frame.
  virtual void Start() {}
  // Every frame, in creation order. Time::deltaTime() is this frame's step in game seconds.
  virtual void Update() {}
  // Every frame after routines, tweens, animators and navigation have advanced.
  virtual void LateUpdate() {}
  // When the component stops being enabled and active: deactivation, disabling, or before OnDestroy.
  virtual void OnDisable() {}
  // Once, when the component or its object is torn down (end of frame, or at once for DestroyImmediate).
  virtual void OnDestroy() {}
  // When the application loses (true) or regains (false) focus.
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Declares the serialised fields (templates, state dump). Derived classes call their base first.
  virtual void Fields(FieldVisitor& /*visitor*/) {}
  // Declares the operations that may be called by name (Invoke("StopAttacking", t)). Derived classes call
  // their base first.
  virtual void Methods(MethodVisitor& /*visitor*/) {}
  // The registered type name ("SpriteRenderer"), used by templates and the state dump.
  virtual const char* TypeName() const { return "Component"; }

  // --- Routines and delayed calls ---
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();
  template <typename T>
  void Invoke(void (T::*method)(), float delaySeconds) {
    ScheduleInvoke(static_cast<void (Component::*)()>(method), delaySeconds);
  }
  template <typename T>
  void CancelInvoke(void (T::*method)()) {
    CancelScheduledInvoke(static_cast<void (Component::*)()>(method));
  }
  void CancelInvoke();
  bool IsInvoking() const;
  // The same by the name Methods declares. The call runs once `delaySeconds` of game time have passed (on the
  // next frame at the earliest), whatever the game's own pause flag says, and is dropped if the component is
  // destroyed first. A name the component does not declare is refused with a warning.
  void Invoke(std::string_view methodName, float delaySeconds);
  void CancelInvoke(std::string_view methodName);
  // Runs the member Methods declares under that name at once (a button wired in data calls it so); false
  // when there is none.
  bool CallMethod(std::string_view methodName);
  bool IsInvoking(std::string_view methodName) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class RoutineScheduler;
  static constexpr uint8_t kUpdateHook = 1;
  static constexpr uint8_t kLateUpdateHook = 2;
  // &T::Update names the class that declares the Update T has: Component itself when T overrides none.
  template <typename T>
  static constexpr uint8_t FrameHooksOf() {
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kLateUpdateHook;
    return hooks;
  }

  // Before the component is deleted: its declared text fields give their heap buffers to the next objects
  // made (SpareBuffers.h). Only the members themselves are emptied, never a copy that Fields hands on to a
  // setter, so no game code runs.
  void GiveBuffersBack();
  void ScheduleInvoke(void (Component::*method)(), float delaySeconds);
  void CancelScheduledInvoke(void (Component::*method)());
  // The member Methods declares under that name, or null.
  using Member = void (Component::*)();
  Member FindMethod(std::string_view methodName) const;

  GameObject* _gameObject = nullptr;
  // Its object's transform, kept here: units ask for it many times a frame, and this line is already read.
  Transform* _transform = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _onEnableCalled = false;
  bool _destroyQueued = false;
  bool _destroyed = false;                 // OnDestroy has run
  size_t _sceneIndex = SIZE_MAX;           // position in the scene's component list
  uint32_t _updateIndex = UINT32_MAX;      // position in the scene's Update walk, when it has one
  uint32_t _lateUpdateIndex = UINT32_MAX;  // and in its LateUpdate walk
  uint8_t _frameHooks = kUpdateHook | kLateUpdateHook;
  uint32_t _objectSize = 0;             // sizeof the most derived type, when Make made it
  uint32_t _firstRoutine = UINT32_MAX;  // the scheduler's slot heading the list of routines it owns
  bool _everInvoked = false;            // a delayed call was scheduled for it once
};

}  // namespace engine
