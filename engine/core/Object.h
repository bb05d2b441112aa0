#pragma once
// Base of everything that lives in a scene (game objects and components), and Ref<T>, the weak checked handle
// that code keeps to another object beyond the current call.
//
// Every object holds a slot in one process-wide table. A slot carries a generation that moves on when the
// object dies, so a Ref to a dead object reads as false and can never reach a new object that took the slot.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects live in recycled storage (ObjectStorage.h): making and destroying shots and effects all frame
  // long does not reach the heap once warm.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;
  // Over-aligned types bypass the recycling.
  static void* operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
  }
  static void operator delete(void* memory, std::size_t /*size*/, std::align_val_t alignment) noexcept {
    ::operator delete(memory, alignment);
  }

  uint32_t SlotIndex() const { return _slot; }
  uint32_t Generation() const { return _generation; }

  // The live object behind a slot and generation, or null.
  static Object* Lookup(uint32_t slot, uint32_t generation);

 private:
  uint32_t _slot;
  uint32_t _generation;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null handle reads naturally as nullptr
  Ref(T* target) {        // NOLINT: handles are taken from raw pointers all the time
    if (target != nullptr) {
      const Object* object = AsObject(target);
      _slot = object->SlotIndex();
      _generation = object->Generation();
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  // Null once the object has been destroyed (at the end of the frame of its Destroy, or at once).
  T* Get() const {
    Object* object = Object::Lookup(_slot, _generation);
    if (object == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(object);
    } else {
      return dynamic_cast<T*>(object);
    }
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* target = Get();
    assert(target != nullptr && "dereference of a dead Ref");
    return target;
  }
  T& operator*() const { return *operator->(); }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { _slot = kNoSlot; }

 private:
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  static const Object* AsObject(const T* target) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return target;
    } else {
      return dynamic_cast<const Object*>(target);
    }
  }
  uint32_t _slot = kNoSlot;
  uint32_t _generation = 0;
};

}  // namespace engine
