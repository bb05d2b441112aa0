#pragma once
// The game-over screen's battle summary, a bar chart of what each warrior type did in the run just played:
// damage dealt, damage taken, kills and health healed (the run's statistics). It builds one row per warrior
// type from its row template when it wakes and fills them each time the screen opens; each measure's bars
// are scaled to that measure's largest value among the types.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/menus/BattleSummaryRow.h"

namespace engine {
class Transform;
}
class RunStatistics;
struct WarriorTypeStatistics;

class BattleSummary : public engine::Component {
 public:
  static constexpr const char* kTypeName = "BattleSummary";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;
  void OnEnable() override;  // the screen opens: the run in play's statistics

  void Show(const RunStatistics& statistics);
  // Damage dealt, damage taken, kills and health healed, in the rows' measure order.
  static BattleSummaryRow::Values MeasuresOf(const WarriorTypeStatistics& type);

  // In warrior type order; empty until the summary has woken with a row template.
  const std::vector<engine::Ref<BattleSummaryRow>>& Rows() const { return _rows; }

  std::string rowTemplate = "Prefabs/UI/BattleSummaryRow";
  engine::Ref<engine::Transform> rowsHolder;
  float rowHeight = 104;

 private:
  void BuildRows();

  std::vector<engine::Ref<BattleSummaryRow>> _rows;
};
