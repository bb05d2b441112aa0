#pragma once
// Whether the game itself is running, as opposed to a scene opened by an authoring tool that only edits
// it. The game and its tests run; authoring components (PaintVertices) work only while it does not.
namespace engine {

class Application {
 public:
  static bool isPlaying() { return _isPlaying; }
  static void SetPlaying(bool playing) { _isPlaying = playing; }

 private:
  static inline bool _isPlaying = true;
};

}  // namespace engine
