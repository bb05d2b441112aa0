#pragma once
// SlotPool: values in reusable slots, named by (slot, generation) handles that can be checked.
//
// Released slots go on a free list and are handed out again, so a steady population allocates nothing.
// Every acquisition takes a new generation that is unique across the process (every pool draws from one
// counter), so a stale handle never reaches a newer value in its old slot, not even one kept from another
// pool of the same kind (a routine handle from an earlier scene).
#include <cstdint>
#include <vector>

namespace engine {

namespace slot_pool_detail {
inline uint32_t lastGeneration = 0;

inline uint32_t NextGeneration() {
  if (++lastGeneration == 0) ++lastGeneration;  // 0 is never live: default handles carry it
  return lastGeneration;
}
}  // namespace slot_pool_detail

template <typename T>
class SlotPool {
 public:
  static constexpr uint32_t kNoSlot = UINT32_MAX;

  // A slot holding a fresh T{}.
  uint32_t Acquire() {
    uint32_t slot = 0;
    if (_free.empty()) {
      slot = static_cast<uint32_t>(_entries.size());
      _entries.emplace_back();
      // Room for every slot to be released at once: a release never makes the free list grow.
      if (_free.capacity() < _entries.capacity()) _free.reserve(_entries.capacity());
    } else {
      slot = _free.back();
      _free.pop_back();
      _entries[slot].value = T{};
    }
    Entry& entry = _entries[slot];
    entry.generation = slot_pool_detail::NextGeneration();
    entry.live = true;
    ++_liveCount;
    return slot;
  }

  // Ends the slot's handles. The value stays as it is until the slot is acquired again; release what it holds
  // first if that matters.
  void Release(uint32_t slot) {
    Entry& entry = _entries[slot];
    if (!entry.live) return;
    entry.live = false;
    --_liveCount;
    _free.push_back(slot);
  }

  bool IsLive(uint32_t slot) const { return slot < _entries.size() && _entries[slot].live; }
  bool IsLive(uint32_t slot, uint32_t generation) const {
    return slot < _entries.size() && _entries[slot].live && _entries[slot].generation == generation;
  }
  T* Find(uint32_t slot, uint32_t generation) {
    return IsLive(slot, generation) ? &_entries[slot].value : nullptr;
  }
  const T* Find(uint32_t slot, uint32_t generation) const {
    return IsLive(slot, generation) ? &_entries[slot].value : nullptr;
  }
  uint32_t Generation(uint32_t slot) const { return _entries[slot].generation; }

  // Any slot below SlotCount(), live or not.
  T& operator[](uint32_t slot) { return _entries[slot].value; }
  const T& operator[](uint32_t slot) const { return _entries[slot].value; }
  uint32_t SlotCount() const { return static_cast<uint32_t>(_entries.size()); }
  int LiveCount() const { return _liveCount; }

 private:
  // The value and its check side by side: a handle lookup touches one place.
  struct Entry {
    T value{};
    uint32_t generation = 0;
    bool live = false;
  };
  std::vector<Entry> _entries;
  std::vector<uint32_t> _free;
  int _liveCount = 0;
};

}  // namespace engine
