#include "engine/core/Object.h"

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct SlotTable {
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() {
  SlotTable& table = Table();
  if (table.free.empty()) {
    _slot = static_cast<uint32_t>(table.slots.size());
    table.slots.emplace_back();
  } else {
    _slot = table.free.back();
    table.free.pop_back();
  }
  Slot& slot = table.slots[_slot];
  slot.object = this;
  _generation = slot.generation;
}

Object::~Object() {
  SlotTable& table = Table();
  Slot& slot = table.slots[_slot];
  slot.object = nullptr;
  ++slot.generation;
  table.free.push_back(_slot);
}

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
  const SlotTable& table = Table();
  if (slot >= table.slots.size()) return nullptr;
  const Slot& entry = table.slots[slot];
  return entry.generation == generation ? entry.object : nullptr;
}

}  // namespace engine
