// The data check on arbitrary documents: the first byte picks which of the six game data documents the rest
// of the input replaces; the other five are the shipped ones. Whatever the text, the check returns a list of
// problems (no exception, no crash), and each names its document and says what is wrong.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/data/DataValidator.h"

namespace {

constexpr std::array<const char*, 6> kDocuments = {"JSON/generalData",    "JSON/enemySpawnData",
                                                   "JSON/enemiesData",    "JSON/warriorsData",
                                                   "JSON/dropChanceData", "JSON/itemsData"};

// The shipped documents, read once: the check must not reach the disk for them on every input.
const std::map<std::string, DataDocument>& ShippedDocuments() {
  static const std::map<std::string, DataDocument> documents = [] {
    std::map<std::string, DataDocument> loaded;
    for (const char* path : kDocuments) {
      auto file = engine::Resources::LoadTextFile(path);
      if (!file) std::abort();
      loaded[path] = DataDocument{std::move(file->text), file->file.string()};
    }
    return loaded;
  }();
  return documents;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  engine::Resources::SetRoot(SATCHEL_SOURCE_DIR "/assets");
  (void)ShippedDocuments();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string replaced = kDocuments[data[0] % kDocuments.size()];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  DataValidator::ResourceChecks resources;
  // The names a document gives go through the resource loader's own confinement.
  resources.templateExists = [](const std::string& path) {
    return engine::Resources::LoadBytes(path, {".json"}).has_value();
  };
  resources.spriteExists = [](const std::string& path) {
    return engine::Resources::LoadBytes(path, {".png", ".svg"}).has_value();
  };
  resources.enemyTemplates = false;
  const DataValidator validator(
      [&](const std::string& path) -> std::optional<DataDocument> {
        if (path == replaced) return DataDocument{text, "fuzz.json"};
        const auto found = ShippedDocuments().find(path);
        if (found == ShippedDocuments().end()) return std::nullopt;
        return found->second;
      },
      std::move(resources));
  for (const DataProblem& problem : validator.Validate()) {
    Require(!problem.message.empty());
    Require(problem.line >= 0 && problem.column >= 0);
    Require(!problem.Describe().empty());
  }
  return 0;
}
