/*
 * Splits a 64-bit integer into two 32-bit store entries and joins them again, working on unsigned
 * bit patterns so that negative values survive the round trip.
 */
#include "engine/data/StoredInt64.h"

#include <string>

#include "engine/data/SettingsStore.h"

namespace engine {
namespace {

// Keeps bits 0 to 31 whatever sign they then show: 3'000'000'000 gives -1294967296, with a high
// half of 0.
int32_t LowHalf(int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

int32_t HighHalf(int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
}

// Each half is widened as unsigned: a sign-extended low half would fill the high half with ones.
int64_t Combine(int32_t low, int32_t high) {
  const uint64_t bits =
      (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low);
  return static_cast<int64_t>(bits);
}

std::string LowKey(std::string_view key) {
  return std::string(key) + "_lowBits";
}

std::string HighKey(std::string_view key) {
  return std::string(key) + "_highBits";
}

}  // namespace

void SetInt64(SettingsStore& store, std::string_view key, int64_t value) {
  // Must stay a named local: its destructor at the end of the function closes the group holding
  // both writes.
  auto batch = store.Batch();
  store.SetInt(LowKey(key), LowHalf(value));
  store.SetInt(HighKey(key), HighHalf(value));
}

int64_t GetInt64(const SettingsStore& store, std::string_view key, int64_t defaultValue) {
  const int32_t low = store.GetInt(LowKey(key), LowHalf(defaultValue));
  const int32_t high = store.GetInt(HighKey(key), HighHalf(defaultValue));
  return Combine(low, high);
}

}  // namespace engine
