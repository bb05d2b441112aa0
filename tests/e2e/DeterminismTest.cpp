// The determinism guard: one seeded scripted run of the inventory sandbox (three rolls, two merges, a turn,
// a sort) always ends in the same state, in every build. The state is the --dump-state output with the
// run's own folders written as placeholders, so only what the game computed counts.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/GameRun.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using testing_support::GameRun;
using testing_support::RunGame;

namespace {

// The state hash of the golden run; the normal and the sanitizer build must both reach it.
constexpr std::uint64_t kGoldenStateHash = 0x53a53a2ed03a20adull;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Folders that differ from machine to machine (the temporary data folder, the checkout, the build tree)
// stand as placeholders wherever a dumped text holds them.
std::string WithoutMachineFolders(std::string text, const fs::path& temp) {
  ReplaceAll(text, temp.string(), "<temp>");
  ReplaceAll(text, SATCHEL_BINARY_DIR, "<build>");
  ReplaceAll(text, SATCHEL_SOURCE_DIR, "<source>");
  return text;
}

// FNV-1a: simple, and the same on every machine, unlike std::hash.
std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Plays the golden script from a fresh data folder and hashes the state dump's compact text.
std::uint64_t GoldenRunStateHash() {
  const testing_support::TempDirectory temp;
  const fs::path dump = temp / "dump.json";
  const fs::path script = fs::path(SATCHEL_SOURCE_DIR) / "tests/e2e/scripts/inventory-golden-run.json";
  const GameRun run =
      RunGame("--headless --seed 5 --scene Scenes/InventorySandbox --assets " +
                  std::string(SATCHEL_BINARY_DIR) + "/assets --data-dir " + (temp / "data").string() +
                  " --script " + script.string() + " --dump-state " + dump.string(),
              temp.Path());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const nlohmann::json state = testing_support::ReadJson(dump);
  return Fnv1a(WithoutMachineFolders(state.dump(), temp.Path()));
}

}  // namespace

TEST(DeterminismTest, TheSeededScriptedRunEndsInTheGoldenState) {
  const std::uint64_t first = GoldenRunStateHash();
  const std::uint64_t second = GoldenRunStateHash();
  ASSERT_EQ(first, second) << "the same seed and script ended in different states: something reads the "
                              "wall clock, the machine or uninitialised memory";
  EXPECT_EQ(first, kGoldenStateHash) << fmt::format(
      "the golden run's state hash is now 0x{:016x}. A change that moves it must say why in its commit "
      "message (what the player would see differently); then set kGoldenStateHash to the new value. "
      "This test prints the hash it finds: build/tests-e2e --gtest_filter='DeterminismTest.*'",
      first);
}
