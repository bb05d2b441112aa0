/*
 * Forwards loading and saving to GlobalVars, and follows each load with GameSettings::Apply so the
 * engine takes up the values.
 */
#include "game/foundation/LoadAndSaveGameData.h"

#include "game/foundation/GameSettings.h"
#include "game/foundation/GlobalVars.h"

namespace BrindlewoodGames {

void LoadAndSaveGameData::Start() {
  loadGameData();
}

void LoadAndSaveGameData::loadGameData() {
  GlobalVars::LoadGameData();
  GameSettings::Apply();
}

void LoadAndSaveGameData::saveGameData() {
  GlobalVars::SaveGameData();
}

}  // namespace BrindlewoodGames
