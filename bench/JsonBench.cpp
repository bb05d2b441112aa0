// Parsing a data document of about 1 MB, and the chained lookups the wave spawner makes every spawn.
#include "engine/data/JsonNode.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <string>

using engine::Json;
using engine::JsonNode;

namespace {

// Shaped like the wave schedule: Worlds -> World_n -> Waves -> Wave_m -> EnemiesToSpawn -> Spawn_k.
std::string SpawnDocument(int worlds, int waves, int spawns) {
  std::string text = "{\n  \"Worlds\": {\n";
  for (int w = 1; w <= worlds; ++w) {
    text += fmt::format(
        "    \"World_{}\": {{\n      \"Boss_Wave\": {{\"BossType\": \"boss_{}\", \"StartDelay\": 4.5}},\n", w,
        w);
    text += "      \"Waves\": {\n";
    for (int m = 1; m <= waves; ++m) {
      // Doubled braces are fmt's escape for literal ones. The whole part of the delay cycles from
      // 0 to 6, so Wave_9 gets 2.25.
      text += fmt::format("        \"Wave_{}\": {{\"StartDelay\": {}.25, \"EnemiesToSpawn\": {{", m, m % 7);
      for (int k = 1; k <= spawns; ++k) {
        // The delay is built as text, so k = 10 gives 0.10, the same number as the 0.1 of k = 1.
        // The last spawn gets no comma, since JSON forbids a trailing one.
        text += fmt::format(
            "\"Spawn_{}\": {{\"SpawnDelay\": 0.{}, \"EnemyType\": \"enemy_sword_{}\", \"EnemiesCount\": "
            "{}}}{}",
            k, k, k % 3, k, k < spawns ? ", " : "");
      }
      text += fmt::format("}}}}{}\n", m < waves ? "," : "");
    }
    text += fmt::format("      }}\n    }}{}\n", w < worlds ? "," : "");
  }
  text += "  }\n}\n";
  return text;
}

// Built on the first call and kept, with 40 x 30 x 10 = 12,000 spawns. Both parse benchmarks fetch
// it before their loop, so they time the same text and never its building.
const std::string& MegabyteDocument() {
  static const std::string text = SpawnDocument(40, 30, 10);
  return text;
}

void BM_ParseMegabyte(benchmark::State& state) {
  const std::string& text = MegabyteDocument();
  for (auto _ : state) benchmark::DoNotOptimize(JsonNode::Parse(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseMegabyte)->Unit(benchmark::kMillisecond);

// The same text through nlohmann without the depth and position guards, as the reference for their cost.
void BM_ParseMegabyteUnguarded(benchmark::State& state) {
  const std::string& text = MegabyteDocument();
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseMegabyteUnguarded)->Unit(benchmark::kMillisecond);

void BM_DeepLookupChain(benchmark::State& state) {
  // Parsed once outside the loop, so only the lookups are timed. The path asks for the last world,
  // wave and spawn of this document, and the count read there is 10.
  const JsonNode root = JsonNode::Parse(SpawnDocument(3, 30, 10));
  for (auto _ : state) {
    const int count =
        root["Worlds"]["World_3"]["Waves"]["Wave_30"]["EnemiesToSpawn"]["Spawn_10"]["EnemiesCount"].AsInt();
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_DeepLookupChain);

void BM_DeepLookupChainMissing(benchmark::State& state) {
  // The document ends at Wave_30, so the chain misses at Wave_31 and the three keys after it are
  // looked up on an absent node before AsFloat supplies the result.
  const JsonNode root = JsonNode::Parse(SpawnDocument(3, 30, 10));
  for (auto _ : state) {
    const float delay =
        root["Worlds"]["World_3"]["Waves"]["Wave_31"]["EnemiesToSpawn"]["Spawn_1"]["SpawnDelay"].AsFloat();
    benchmark::DoNotOptimize(delay);
  }
}
BENCHMARK(BM_DeepLookupChainMissing);

}  // namespace
