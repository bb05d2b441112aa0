#pragma once
// One warrior type's line of the battle summary: its picture and name, and one bar with its value for each
// measure of the summary. A type that did nothing in the run shows a notice in place of the bars.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Types.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class BattleSummaryRow : public engine::Component {
 public:
  static constexpr const char* kTypeName = "BattleSummaryRow";
  static constexpr std::size_t kMeasureCount = 4;  // damage dealt, damage taken, kills, health healed
  using Values = std::array<double, kMeasureCount>;

  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;

  // Writes the type's picture and name, each bar at `values[i] / largest[i]` of barFullWidth (none when the
  // largest is 0) and each value in the abbreviated number form; the notice alone when every value is 0.
  void Show(WarriorType type, const Values& values, const Values& largest);
  // The share of the full bar a value takes: value / largest within [0, 1], 0 when largest is not above 0.
  static float BarShare(double value, double largest);

  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> typeLabel;
  engine::Ref<engine::GameObject> nothingNotice;  // "Nothing to show this run"
  engine::Ref<engine::GameObject> measures;       // the bars' and values' holder, hidden with the notice
  std::vector<engine::Ref<engine::RectTransform>> bars;  // in the measures' order
  std::vector<engine::Ref<engine::Text>> values;
  float barFullWidth = 170;
};
