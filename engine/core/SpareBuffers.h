#pragma once
// SpareBuffers<Buffer>: heap buffers of destroyed objects, kept for the next objects to fill.
//
// An object's name and its lists of components and children are heap buffers of their own. Given back when
// the object dies and taken when the next one is made, they keep their capacity, so making the same kind of
// object again allocates nothing. Only the capacity moves on: a taken buffer is always empty.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

template <typename Buffer>
class SpareBuffers {
 public:
  // Enough for every shot and effect of a battle; buffers past it are simply freed.
  static constexpr std::size_t kMaxKept = 8192;

  // Empties `buffer` and keeps its memory when it has any worth keeping.
  static void Give(Buffer& buffer) {
    buffer.clear();
    if (buffer.capacity() <= Buffer().capacity()) return;  // a short string holds nothing on the heap
    Store& store = Spares();
    if (store.count >= kMaxKept) return;
    store.bySize[SizeClass(buffer.capacity())].push_back(std::move(buffer));
    store.mostKept = std::max(store.mostKept, ++store.count);
    buffer = Buffer();
  }
  // An empty buffer with room for at least `atLeast` elements. Kept buffers are sorted by size, so a long
  // name never takes a short name's buffer only to outgrow it (which would reach the heap on every build that
  // mixes sizes). Without a size, the roomiest kept buffer. When none is kept that fits, see Fresh.
  static Buffer Take(std::size_t atLeast = 0) {
    Store& store = Spares();
    if (store.count > 0) {
      if (atLeast == 0) {
        for (std::size_t sizeClass = kSizeClasses; sizeClass-- > 0;) {
          if (!store.bySize[sizeClass].empty()) return TakeFrom(store, store.bySize[sizeClass]);
        }
      }
      for (std::size_t sizeClass = SizeClass(atLeast); sizeClass < kSizeClasses; ++sizeClass) {
        std::vector<Buffer>& spares = store.bySize[sizeClass];
        if (!spares.empty() && spares.back().capacity() >= atLeast) return TakeFrom(store, spares);
      }
    }
    return Fresh(store, atLeast);
  }
  static std::size_t Count() { return Spares().count; }

 private:
  // Capacities from 2^k up to 2^(k+1) - 1 share class k.
  static constexpr std::size_t kSizeClasses = 8 * sizeof(std::size_t);
  static constexpr std::size_t kLeastRoom = 4;
  static constexpr std::size_t kGrowthDivisor = 2;
  static constexpr std::size_t kLeastSpares = 16;
  struct Store {
    std::vector<Buffer> bySize[kSizeClasses];
    std::size_t count = 0;
    std::size_t mostKept = 0;  // the most buffers kept at once
  };
  static std::size_t SizeClass(std::size_t capacity) {
    return capacity == 0 ? 0 : static_cast<std::size_t>(std::bit_width(capacity)) - 1;
  }
  static Buffer TakeFrom(Store& store, std::vector<Buffer>& spares) {
    Buffer buffer = std::move(spares.back());
    spares.pop_back();
    --store.count;
    return buffer;
  }
  // Nothing kept fits: a new buffer with room for the request (at least kLeastRoom), and beside it spares of
  // the same room, half the most buffers ever kept at once (at least kLeastSpares). Objects that come
  // and go (shots and effects) keep that many between their lows and highs; a fight still filling its fronts
  // sets new highs, which then reach the heap once per batch rather than for every new object. Buffers of
  // long-lived objects (the units) never come back, so they do not swell the batch.
  static Buffer Fresh(Store& store, std::size_t atLeast) {
    // The top of the request's size class: every buffer made here fits any request of its class, so one
    // kept below a smaller one given back is never missed for it.
    const std::size_t room = (std::size_t{2} << SizeClass(std::max(atLeast, kLeastRoom))) - 1;
    Buffer fresh;
    if (room <= fresh.capacity()) return fresh;  // a short string holds nothing on the heap
    fresh.reserve(room);
    const std::size_t spares =
        std::min(std::max(store.mostKept / kGrowthDivisor, kLeastSpares), kMaxKept - store.count);
    for (std::size_t i = 0; i < spares; ++i) {
      Buffer spare;
      spare.reserve(room);
      std::vector<Buffer>& shelf = store.bySize[SizeClass(spare.capacity())];
      shelf.push_back(std::move(spare));
      ++store.count;
    }
    store.mostKept = std::max(store.mostKept, store.count);
    return fresh;
  }
  // Never destroyed: objects that die during the program's exit may still give their buffers back.
  // Objects live on the main thread only, as the scene does.
  static Store& Spares() {
    static auto* store = new Store();
    return *store;
  }
};

// A text set from `text`, in a spare buffer when one is kept.
inline std::string SpareString(std::string_view text) {
  std::string buffer = SpareBuffers<std::string>::Take(text.size());
  buffer.assign(text);
  return buffer;
}

}  // namespace engine
