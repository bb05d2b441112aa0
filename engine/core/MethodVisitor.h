#pragma once
// The operations a component lets other code call by name: delayed calls scheduled as text
// (Invoke("StopAttacking", 0.9f)) find their member here. Each component type lists them once in
// `void Methods(MethodVisitor& v)`, calling its base first:
//
//   void Methods(MethodVisitor& v) override {
//     Base::Methods(v);
//     v.Method("SpawnProjectile", &WarriorController::SpawnProjectile);
//   }
#include <type_traits>

namespace engine {

class Component;

class MethodVisitor {
 public:
  using Member = void (Component::*)();

  virtual ~MethodVisitor() = default;

  template <typename T>
  void Method(const char* name, void (T::*method)()) {
    static_assert(std::is_base_of_v<Component, T>, "only a component's own members can be called by name");
    Offer(name, static_cast<Member>(method));
  }

 protected:
  virtual void Offer(const char* name, Member method) = 0;
};

}  // namespace engine
