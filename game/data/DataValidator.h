#pragma once
// The data check: reads the six game data documents and lists every problem that would make the game
// misbehave: a value of the wrong type or out of range, a key the game never reads, a name that refers to
// no record, template or sprite (warriors, enemies, the boss, the shooters' projectiles), gaps in wave
// numbering, a warrior without a catalogue record. It only reports; how the game reads a document is not
// changed by it.
//   for (const DataProblem& p : DataValidator::ForAssets().Validate()) Log::Warning("{}", p.Describe());
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct DataProblem {
  std::string document;  // resource path of the document, e.g. "JSON/enemySpawnData"
  std::string file;      // the file read for it, e.g. "/home/me/satchel/assets/JSON/enemySpawnData.json"
  std::string
      keyPath;   // keys from the root joined by "/" ("Worlds/World_1/Waves"); empty: the whole document
  int line = 0;  // where the key stands (for a missing key, the nearest enclosing one); 0 when unknown
  int column = 0;
  std::string message;

  // "<file>:<line>:<column>: <key path>: <message>", the form editors jump to; the resource path stands in
  // for an unknown file, and the parts that are not known are left out.
  std::string Describe() const;
};

// The text of a document and the file it came from (empty when it came from no file).
struct DataDocument {
  std::string text;
  std::string file;
};

class DataValidator {
 public:
  // Gives a document by resource path ("JSON/generalData"), or nothing when it is missing.
  using DocumentLoader = std::function<std::optional<DataDocument>(const std::string& resourcePath)>;
  // Tells whether a resource exists at a resource path ("Prefabs/Enemies/enemy_sword_goblin").
  using ResourceExists = std::function<bool(const std::string& resourcePath)>;

  struct ResourceChecks {
    ResourceExists templateExists;  // null: templates named by the documents are not looked for
    ResourceExists spriteExists;    // null: sprites are not looked for
    bool enemyTemplates = true;     // false: enemy names are held against the enemy records only, and
                                    // enemies' projectile templates are not looked for
  };

  // Without resource checks, the templates and sprites named by the documents are not looked for.
  explicit DataValidator(DocumentLoader loadDocument);
  DataValidator(DocumentLoader loadDocument, ResourceChecks resources);

  // Documents, templates and sprites from the assets folder that Resources reads: every warrior, enemy and
  // boss template the documents name, and the projectile template of every bow and catapult unit
  // ("Prefabs/Projectiles/<id>_projectile").
  static DataValidator ForAssets();

  // Every problem found, document by document in a fixed order; empty when the data is sound.
  std::vector<DataProblem> Validate() const;

 private:
  DocumentLoader _loadDocument;
  ResourceChecks _resources;
};
