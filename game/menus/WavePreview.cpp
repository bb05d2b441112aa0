/*
 * Builds a row of pictures for the enemies of a coming wave, or for the boss. ShowNextWave clears
 * the previous row, reads the schedule, adds an entry for each kind through AddEntry and finally
 * has Arrange space them, which must come last because the spacing depends on how many were added.
 * The pictures come from searching each unit template's JSON document, so no unit is instantiated
 * to find its art.
 */
#include "game/menus/WavePreview.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/menus/WavePreviewEntry.h"

namespace {

// The sprite of the first SpriteRenderer below `object` (itself first) whose object `accept`s.
template <typename Accept>
std::string FindSprite(const nlohmann::ordered_json& object, Accept&& accept) {
  // Searches depth first, an object's own components before its children. A renderer with an empty
  // sprite does not end the search, and an empty result means nothing was found.
  if (!object.is_object()) return {};
  if (accept(object)) {
    if (const auto components = object.find("components");
        components != object.end() && components->is_array()) {
      for (const nlohmann::ordered_json& component : *components) {
        if (!component.is_object() || component.value("type", "") != "SpriteRenderer") continue;
        const std::string sprite = component.value("sprite", "");
        if (!sprite.empty()) return sprite;
      }
    }
  }
  if (const auto children = object.find("children"); children != object.end() && children->is_array()) {
    for (const nlohmann::ordered_json& child : *children) {
      std::string sprite = FindSprite(child, accept);
      if (!sprite.empty()) return sprite;
    }
  }
  return {};
}

}  // namespace

void WavePreview::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("entryTemplate", entryTemplate);
  visitor.Field("entriesHolder", entriesHolder);
  visitor.Field("title", title);
  visitor.Field("entryWidth", entryWidth);
}

std::string WavePreview::ArtOf(const engine::Template& unit) {
  const nlohmann::ordered_json& document = unit.document();
  // The whole tree is searched for "Body" before the second pass accepts any object, so a sprite
  // that comes earlier in the document cannot win over the body's.
  std::string sprite = FindSprite(
      document, [](const nlohmann::ordered_json& object) { return object.value("name", "") == "Body"; });
  if (sprite.empty()) sprite = FindSprite(document, [](const nlohmann::ordered_json&) { return true; });
  return sprite;
}

void WavePreview::ShowNextWave(int worldNumber, int waveNumber) {
  gameObject()->SetActive(true);
  // Cleared before the data check, so with no data the row is empty instead of showing the last
  // wave.
  ClearEntries();
  const GameData* data = GameData::Current();
  if (data == nullptr) return;
  const engine::JsonNode world = WaveSchedule::World(data->enemySpawnData, worldNumber);
  // Wave numbers count from 1 here: in a world of 10 waves, 10 still lists enemies, while 11 or
  // more shows the boss.
  if (waveNumber <= WaveSchedule::WaveCount(world)) {
    if (engine::Text* label = title.Get()) label->text = "Next: wave " + std::to_string(waveNumber);
    for (const WaveSchedule::EnemyCount& kind :
         WaveSchedule::EnemiesOfWave(WaveSchedule::Wave(world, waveNumber)))
      AddEntry(kind.enemyType, kind.count, false);
  } else {
    if (engine::Text* label = title.Get()) label->text = "Next: the boss";
    AddEntry(WaveSchedule::BossType(world), 1, true);
  }
  Arrange();
}

// The entries stay in place while hidden; the next ShowNextWave removes them.
void WavePreview::Hide() {
  gameObject()->SetActive(false);
}

// Destroys only the entries this component added, so other children of the holder survive. Each
// reference is tested because an entry may already be gone.
void WavePreview::ClearEntries() {
  // At once, so the last wave's pictures are never drawn under the new ones.
  for (const engine::Ref<WavePreviewEntry>& entry : _entries)
    if (entry) scene().DestroyImmediate(entry->gameObject());
  _entries.clear();
}

bool WavePreview::AddEntry(const std::string& enemyType, int count, bool boss) {
  if (enemyType.empty()) return false;
  const std::shared_ptr<const engine::Template> unit =
      engine::Resources::LoadTemplate(kEnemyPrefabFolder + enemyType);
  // Checked before the entry is instantiated, so a kind without a template leaves nothing to undo.
  if (!unit) return false;
  const std::shared_ptr<const engine::Template> entry = engine::Resources::LoadTemplate(entryTemplate);
  if (!entry) {
    engine::Log::Warning("WavePreview: no entry template at {}", entryTemplate);
    return false;
  }
  engine::GameObject* object = engine::Instantiate(*entry, entriesHolder ? entriesHolder.Get() : transform());
  if (object == nullptr) return false;  // Instantiate has said why
  auto* controller = object->GetComponent<WavePreviewEntry>();
  if (controller == nullptr) {
    engine::Log::Warning("WavePreview: {} has no WavePreviewEntry", entryTemplate);
    scene().DestroyImmediate(object);
    return false;
  }
  controller->Show(enemyType, ArtOf(*unit), count, boss);
  // Listed only once it is complete, since Arrange and ClearEntries work from this list.
  _entries.emplace_back(controller);
  return true;
}

void WavePreview::Arrange() {
  // Centred in a row; a wave of many kinds narrows the spacing to stay inside the holder.
  if (_entries.empty()) return;
  float step = entryWidth;
  if (auto* holder =
          dynamic_cast<engine::RectTransform*>(entriesHolder ? entriesHolder.Get() : transform())) {
    const float width = holder->rect().width;
    // Four entries of 200 need 800, so a holder 500 wide reduces the step to 125. A width of zero
    // or less is ignored and the full step kept.
    if (width > 0 && step * static_cast<float>(_entries.size()) > width)
      step = width / static_cast<float>(_entries.size());
  }
  // The first centre lies half the row's span to the left: -125 * 3 / 2 = -187.5, then -62.5, 62.5
  // and 187.5. The early return for an empty list matters here, as size() - 1 is unsigned and
  // would wrap.
  const float first = -step * static_cast<float>(_entries.size() - 1) / 2;
  for (std::size_t i = 0; i < _entries.size(); ++i) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(_entries[i]->transform()))
      rect->SetAnchoredPosition({first + step * static_cast<float>(i), rect->anchoredPosition().y});
  }
}
