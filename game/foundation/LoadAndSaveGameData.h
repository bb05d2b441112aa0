#pragma once
// Loads the settings when its object first becomes active (and puts them to work: game speed, screen scale,
// font), and lets scene controls load or save them.
#include "engine/core/Component.h"

namespace BrindlewoodGames {

// NOLINTBEGIN(readability-identifier-naming)
class LoadAndSaveGameData : public engine::Component {
 public:
  static constexpr const char* kTypeName = "LoadAndSaveGameData";
  const char* TypeName() const override { return kTypeName; }
  void Start() override;

  void loadGameData();
  void saveGameData();
  // Deliberately does nothing: a control wired to it must not be able to wipe the player's progress.
  void deleteGameData() {}
};
// NOLINTEND(readability-identifier-naming)

}  // namespace BrindlewoodGames
