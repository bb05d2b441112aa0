/*
 * Builds one row object for each warrior type when the component wakes, then fills those rows from
 * the current run's statistics whenever the screen is enabled. BuildRows has to run before Show,
 * because Show writes only into rows already held in _rows. A row's index in that list is its
 * warrior type's number, which is how Show pairs the two.
 */
#include "game/menus/BattleSummary.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/data/RunStatistics.h"

void BattleSummary::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("rowTemplate", rowTemplate);
  visitor.Field("rowsHolder", rowsHolder);
  visitor.Field("rowHeight", rowHeight);
}

void BattleSummary::Awake() {
  BuildRows();
}

void BattleSummary::OnEnable() {
  Show(RunStatistics::Current());
}

BattleSummaryRow::Values BattleSummary::MeasuresOf(const WarriorTypeStatistics& type) {
  return {type.damageDealt, type.damageTaken, static_cast<double>(type.kills), type.healthHealed};
}

void BattleSummary::BuildRows() {
  _rows.clear();
  // With no holder set, the rows go under the summary's own transform.
  engine::Transform* holder = rowsHolder ? rowsHolder.Get() : transform();
  const std::shared_ptr<const engine::Template> row = engine::Resources::LoadTemplate(rowTemplate);
  if (!row) {
    engine::Log::Warning("BattleSummary: no row template at {}", rowTemplate);
    return;
  }
  for (std::size_t i = 0; i < RunStatistics::kWarriorTypeCount; ++i) {
    engine::GameObject* object = engine::Instantiate(*row, holder);
    if (object == nullptr) return;  // Instantiate has said why
    auto* controller = object->GetComponent<BattleSummaryRow>();
    if (controller == nullptr) {
      engine::Log::Warning("BattleSummary: {} has no BattleSummaryRow", rowTemplate);
      // Removes the object just created, so a template lacking the row component leaves nothing
      // stray under the holder.
      scene().DestroyImmediate(object);
      return;
    }
    // Rows stack downwards and keep the template's x: with a rowHeight of 104, row 0 sits at y 0,
    // row 1 at -104 and row 2 at -208.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(object->transform()))
      rect->SetAnchoredPosition({rect->anchoredPosition().x, -rowHeight * static_cast<float>(i)});
    _rows.emplace_back(controller);
  }
}

void BattleSummary::Show(const RunStatistics& statistics) {
  // Each measure gets its own maximum, so 12 kills are not drawn against 5000 damage. A measure in
  // which no type scored stays at 0, and BarShare turns that into an empty bar.
  BattleSummaryRow::Values largest{};
  for (const WarriorTypeStatistics& type : statistics.PerType()) {
    const BattleSummaryRow::Values measures = MeasuresOf(type);
    for (std::size_t i = 0; i < largest.size(); ++i) largest[i] = std::max(largest[i], measures[i]);
  }
  for (std::size_t i = 0; i < _rows.size() && i < RunStatistics::kWarriorTypeCount; ++i) {
    if (BattleSummaryRow* row = _rows[i].Get()) {
      const auto type = static_cast<WarriorType>(i);
      row->Show(type, MeasuresOf(statistics.Of(type)), largest);
    }
  }
}
