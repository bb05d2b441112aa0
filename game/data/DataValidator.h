#pragma once
// The data check: reads the six game data documents and lists every problem that would make the game
// misbehave (gaps in wave numbering, a warrior without a catalogue record, a zero spawn time, ...). It only
// reports; how the game reads a document is not changed by it.
//   DataValidator validator(loadText, templateExists);
//   for (const DataProblem& p : validator.Validate()) Log::Warning("{}", p.Describe());
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct DataProblem {
  std::string document;  // resource path of the document, e.g. "JSON/enemySpawnData"
  std::string
      keyPath;  // keys from the root joined by "/" ("Worlds/World_1/Waves"); empty: the whole document
  std::string message;

  // "JSON/enemySpawnData: Worlds/World_1/Waves: ..." (the key path left out when empty).
  std::string Describe() const;
};

class DataValidator {
 public:
  // Gives the text of a document by resource path ("JSON/generalData"), or nothing when it is missing.
  using DocumentLoader = std::function<std::optional<std::string>(const std::string& resourcePath)>;
  // Tells whether a template exists at a resource path ("Prefabs/Enemies/enemy_sword_goblin").
  using TemplateExists = std::function<bool(const std::string& resourcePath)>;

  // Without `templateExists` the checks that templates named by the documents exist are skipped.
  explicit DataValidator(DocumentLoader loadDocument, TemplateExists templateExists = nullptr);

  // Every problem found, document by document in a fixed order; empty when the data is sound.
  std::vector<DataProblem> Validate() const;

 private:
  DocumentLoader _loadDocument;
  TemplateExists _templateExists;
};
