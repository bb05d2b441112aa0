#pragma once
// The window's last area, kept in the settings store so the next start opens it where the player left it.
// Keys: "windowX", "windowY", "windowWidth", "windowHeight" (points, the desktop's coordinates).
#include <optional>

#include "engine/render/WindowFit.h"

namespace engine {

class SettingsStore;

class WindowPlacementSetting {
 public:
  static constexpr const char* kXKey = "windowX";
  static constexpr const char* kYKey = "windowY";
  static constexpr const char* kWidthKey = "windowWidth";
  static constexpr const char* kHeightKey = "windowHeight";

  // Nothing until all four keys are stored and the size is positive.
  static std::optional<WindowRect> Load(const SettingsStore& store);
  // One transaction, so a crash never leaves half an area.
  static void Save(SettingsStore& store, const WindowRect& area);
};

}  // namespace engine
