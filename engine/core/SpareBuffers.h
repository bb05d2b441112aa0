#pragma once
// SpareBuffers<Buffer>: heap buffers of destroyed objects, kept for the next objects to fill.
//
// An object's name and its lists of components and children are heap buffers of their own. Given back when
// the object dies and taken when the next one is made, they keep their capacity, so making the same kind of
// object again allocates nothing. Only the capacity moves on: a taken buffer is always empty.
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
    std::vector<Buffer>& spares = Spares();
    if (spares.size() >= kMaxKept) return;
    spares.push_back(std::move(buffer));
    buffer = Buffer();
  }
  // An empty buffer, with the capacity of one given back when there is one.
  static Buffer Take() {
    std::vector<Buffer>& spares = Spares();
    if (spares.empty()) return Buffer();
    Buffer buffer = std::move(spares.back());
    spares.pop_back();
    return buffer;
  }
  static std::size_t Count() { return Spares().size(); }

 private:
  // Never destroyed: objects that die during the program's exit may still give their buffers back.
  // Objects live on the main thread only, as the scene does.
  static std::vector<Buffer>& Spares() {
    static auto* spares = new std::vector<Buffer>();
    return *spares;
  }
};

// A text set from `text`, in a spare buffer when one is kept.
inline std::string SpareString(std::string_view text) {
  std::string buffer = SpareBuffers<std::string>::Take();
  buffer.assign(text);
  return buffer;
}

}  // namespace engine
