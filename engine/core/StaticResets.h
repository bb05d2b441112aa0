#pragma once
// Every static store of the engine and the game (the input state, the settings store in use, the item
// catalogue, the game manager's `instance`, ...) registers here how it goes back to its start-up state, so
// a test can start from nothing without knowing the stores by name:
//   namespace { const engine::StaticResets::Registrar kReset{[] { ItemList::Clear(); }}; }  // in
//   ItemList.cpp engine::StaticResets::RunAll();                                                        // in
//   a fixture
// A store whose .cpp is not linked into a program cannot have been touched by it, so it needs no reset
// there either. Resets run in registration order, which across files is unspecified: each must stand alone.
#include <cstddef>

namespace engine {

class StaticResets {
 public:
  using Reset = void (*)();

  StaticResets() = delete;

  // Registers one store's reset; from a namespace-scope Registrar in the store's own .cpp.
  static void Register(Reset reset);
  // Puts every registered store back. Not for use while a scene is alive: a reset may drop what live
  // objects point at.
  static void RunAll();
  static std::size_t Count();

  struct Registrar {
    explicit Registrar(Reset reset) { Register(reset); }
  };
};

}  // namespace engine
