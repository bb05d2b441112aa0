#include "engine/core/Object.h"

#include "engine/core/ObjectStorage.h"
#include "engine/core/SlotPool.h"

namespace engine {
namespace {

// Constant-initialised: it is there before any object is made and outlives every object destroyed at exit,
// so a look-up (every Ref reads one) needs no check that it was made.
constinit SlotPool<Object*> table;

SlotPool<Object*>& Table() {
  return table;
}

}  // namespace

Object::Object() {
  SlotPool<Object*>& table = Table();
  _slot = table.Acquire();
  table[_slot] = this;
  _generation = table.Generation(_slot);
}

Object::~Object() {
  SlotPool<Object*>& table = Table();
  table[_slot] = nullptr;
  table.Release(_slot);
}

void* Object::operator new(std::size_t size) {
  return ObjectStorage::Allocate(size);
}

void Object::operator delete(void* memory, std::size_t size) noexcept {
  ObjectStorage::Free(memory, size);
}

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
  Object* const* object = Table().Find(slot, generation);
  return object != nullptr ? *object : nullptr;
}

}  // namespace engine
