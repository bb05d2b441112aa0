/*
 * Draws one warrior type's line: its sprite and name, then either the notice or a bar and a number
 * for each measure. The caller passes in the largest values along with the type's own, so a row
 * needs to know nothing of the other rows. Scene references are tested before use, and a row with
 * a part unset still shows the rest.
 */
#include "game/menus/BattleSummaryRow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/StringUtilities.h"

namespace {

// The count shown on a label: rounded to the nearest whole number and kept inside the 64-bit range.
int64_t WholeNumber(double value) {
  // NaN has to be caught before the clamp, which would let it through to llround, where the result
  // is unspecified. Infinities also become 0.
  if (!std::isfinite(value)) return 0;
  // Kept below the 64-bit maximum of about 9.22e18, so the rounded result fits.
  constexpr double kLimit = 9.0e18;
  return static_cast<int64_t>(std::llround(std::clamp(value, -kLimit, kLimit)));
}

}  // namespace

void BattleSummaryRow::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("icon", icon);
  visitor.Field("typeLabel", typeLabel);
  visitor.Field("nothingNotice", nothingNotice);
  visitor.Field("measures", measures);
  visitor.Field("bars", bars);
  visitor.Field("values", values);
  visitor.Field("barFullWidth", barFullWidth);
}

float BattleSummaryRow::BarShare(double value, double largest) {
  // The negated comparisons also send a NaN in either argument to 0.
  if (!(largest > 0) || !(value > 0)) return 0;
  // A value of 30 against a largest of 120 gives 0.25; a value above the largest is held at 1.
  return static_cast<float>(std::min(1.0, value / largest));
}

void BattleSummaryRow::Show(WarriorType type, const Values& shown, const Values& largest) {
  if (engine::Image* picture = icon.Get())
    picture->SetSprite("Sprites/WarriorSprites/" + MakeWarriorId(WarriorTier::Common, type));
  if (engine::Text* label = typeLabel.Get()) label->text = std::string(ToString(type));

  const bool tookPart = std::any_of(shown.begin(), shown.end(), [](double value) { return value != 0; });
  if (engine::GameObject* notice = nothingNotice.Get()) notice->SetActive(!tookPart);
  if (engine::GameObject* holder = measures.Get()) holder->SetActive(tookPart);

  for (std::size_t i = 0; i < kMeasureCount; ++i) {
    // The two lists are filled separately and may be shorter than kMeasureCount, so each has its
    // own bounds check.
    if (i < bars.size()) {
      if (engine::RectTransform* bar = bars[i].Get()) {
        const engine::Vec2 size = bar->sizeDelta();
        // Only x changes: a share of 0.25 with a barFullWidth of 170 gives 42.5.
        bar->SetSizeDelta({barFullWidth * BarShare(shown[i], largest[i]), size.y});
      }
    }
    if (i < values.size()) {
      if (engine::Text* label = values[i].Get())
        label->text = BrindlewoodGames::StringUtilities::longToVisualStringAbbreviated(WholeNumber(shown[i]));
    }
  }
}
