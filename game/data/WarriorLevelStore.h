#pragma once
// Where the warriors' bought levels live in the settings store: the integer "<warriorID>_Level", 1 when
// missing. The upgrade menu reads and buys levels through here, and the game manager stores a purchase with
// StorePurchase so that the level and the balance it was paid from are committed together.
//   WarriorLevelStore::StorePurchase(store, "warrior_bow_rare", 3, balanceAfterPaying);
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
}

class WarriorLevelStore {
 public:
  static constexpr std::string_view kCoinsKey = "CurrentCoins";  // the balance, as its two 32-bit halves

  // "<warriorID>_Level".
  static std::string LevelKey(std::string_view warriorId);
  // The stored level, `defaultLevel` when the key is missing or there is no store. A stored value below 1
  // (a damaged store) reads as 1, as it does for the units, so no price or stat falls below its base.
  static int Level(const engine::SettingsStore* store, std::string_view warriorId, int defaultLevel = 1);
  // Writes the warrior's new level and the balance left after paying for it in one transaction: a kill can
  // never keep the coins spent without the level, nor the level without the coins spent.
  static void StorePurchase(engine::SettingsStore& store, std::string_view warriorId, int level,
                            int64_t balance);
};
