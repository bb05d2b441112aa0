#pragma once
// A 64-bit integer in the settings store, which holds only 32-bit integers: key K keeps the low 32 bits in
// the entry K + "_lowBits" and the high 32 bits in K + "_highBits", each reinterpreted as a signed 32-bit
// integer. There is no entry named K itself.
//   SetInt64(store, "CurrentCoins", 5'000'000'000);   // "_lowBits" 705032704, "_highBits" 1
#include <cstdint>
#include <string_view>

namespace engine {

class SettingsStore;

// Both halves are written in one transaction, so a kill can never leave a value that was never held.
void SetInt64(SettingsStore& store, std::string_view key, int64_t value);
// Each half falls back to the matching half of `defaultValue` when its entry is missing.
int64_t GetInt64(const SettingsStore& store, std::string_view key, int64_t defaultValue = 0);

}  // namespace engine
