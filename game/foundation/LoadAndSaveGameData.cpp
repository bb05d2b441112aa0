#include "game/foundation/LoadAndSaveGameData.h"

#include "game/foundation/GlobalVars.h"

namespace BrindlewoodGames {

void LoadAndSaveGameData::Start() {
  GlobalVars::LoadGameData();
}

void LoadAndSaveGameData::loadGameData() {
  GlobalVars::LoadGameData();
}

void LoadAndSaveGameData::saveGameData() {
  GlobalVars::SaveGameData();
}

}  // namespace BrindlewoodGames
