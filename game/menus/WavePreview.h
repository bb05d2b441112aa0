#pragma once
// The preparation screen's look at the next battle: one picture per enemy kind the next wave brings, taken
// from the kind's template art, with "x N" beside it; when the next battle releases the boss, the boss's
// picture marked as such. Read from the spawn document through WaveSchedule, as the spawner reads it. The
// game manager shows it when the grid opens and hides it when the battle starts.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/WaveSchedule.h"

namespace engine {
class Template;
class Text;
class Transform;
}  // namespace engine

class WavePreviewEntry;

class WavePreview : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WavePreview";
  static constexpr const char* kEnemyPrefabFolder = "Prefabs/Enemies/";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;

  // Shows what wave `waveNumber` of world `worldNumber` brings, or the boss once the world has no such wave.
  // Kinds without a template are left out: the spawner creates none of them.
  void ShowNextWave(int worldNumber, int waveNumber);
  void Hide();

  // The sprite a unit template draws its body with: the SpriteRenderer of its object named "Body", else its
  // first SpriteRenderer with a sprite; empty when it has none.
  static std::string ArtOf(const engine::Template& unit);

  // The entries shown, in order; for the tests and the screenshots' checks.
  const std::vector<engine::Ref<WavePreviewEntry>>& Entries() const { return _entries; }

  std::string entryTemplate = "Prefabs/UI/WavePreviewEntry";
  engine::Ref<engine::Transform> entriesHolder;
  engine::Ref<engine::Text> title;
  float entryWidth = 200;

 private:
  void ClearEntries();
  // False when the kind has no template (nothing is added).
  bool AddEntry(const std::string& enemyType, int count, bool boss);
  void Arrange();

  std::vector<engine::Ref<WavePreviewEntry>> _entries;
};
