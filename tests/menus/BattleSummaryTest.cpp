// The game-over screen's battle summary drawn from the run's statistics: bars scaled to each measure's
// largest value, values in the abbreviated number form, and a notice for the types that did nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/RunStatistics.h"
#include "game/menus/BattleSummary.h"
#include "tests/support/InventoryFixture.h"

namespace {

// Used as the index into a row's bars and values, so the order here has to match the order of
// those lists.
enum Measure { kDealt, kTaken, kKills, kHealed };

class BattleSummaryTest : public testing_support::InventoryFixture {
 protected:
  // Gives null when the template cannot be built or carries no summary, so callers assert on the
  // result before using it.
  BattleSummary* MakeSummary() {
    engine::GameObject* object = FromTemplate("Prefabs/UI/BattleSummary", canvas);
    return object != nullptr ? object->GetComponent<BattleSummary>() : nullptr;
  }
  // Rows are looked up by the warrior type's number, which relies on one row for each type in enum
  // order. A missing row throws through at() instead of reading past the end.
  static const BattleSummaryRow& Row(const BattleSummary& summary, WarriorType type) {
    return *summary.Rows().at(static_cast<std::size_t>(type)).Get();
  }
  // A bar's length is the x of its size delta, which the tests compare with the row's
  // barFullWidth.
  static float Bar(const BattleSummary& summary, WarriorType type, Measure measure) {
    return Row(summary, type).bars.at(measure)->sizeDelta().x;
  }
  static std::string Value(const BattleSummary& summary, WarriorType type, Measure measure) {
    return Row(summary, type).values.at(measure)->text;
  }
};

TEST_F(BattleSummaryTest, BarsFollowTheValuesScaledToEachMeasuresLargest) {
  RunStatistics stats;
  // Three hits of 1500 add up to 4500 damage, and the true flag on each counts a kill, hence the
  // bow's "4.5K" and 3 kills.
  stats.RecordDamageDealt(WarriorType::Bow, 1500, true);
  stats.RecordDamageDealt(WarriorType::Bow, 1500, true);
  stats.RecordDamageDealt(WarriorType::Bow, 1500, true);
  // The fraction shows that the bar uses the exact value, 1500.4 / 4500 or about 0.3334, while the
  // text is shortened to "1.5K".
  stats.RecordDamageDealt(WarriorType::Sword, 1500.4, true);
  stats.RecordDamageTaken(WarriorType::Sword, 40);
  stats.RecordDamageTaken(WarriorType::Shield, 10);
  stats.RecordHeal(WarriorType::Potion, 24);

  BattleSummary* summary = MakeSummary();
  ASSERT_NE(summary, nullptr);
  ASSERT_EQ(summary->Rows().size(), RunStatistics::kWarriorTypeCount);
  summary->Show(stats);
  const float full = Row(*summary, WarriorType::Bow).barFullWidth;
  ASSERT_GT(full, 0);

  struct Case {
    WarriorType type;
    Measure measure;
    float share;
    const char* value;
  };
  // Each measure has its own scale: the shield took 10 against the sword's 40, so its bar is a
  // quarter long, whatever the damage dealt was.
  const Case cases[] = {
      {WarriorType::Bow, kDealt, 1, "4.5K"}, {WarriorType::Sword, kDealt, 1500.4f / 4500, "1.5K"},
      {WarriorType::Bow, kKills, 1, "3"},    {WarriorType::Sword, kKills, 1.0f / 3, "1"},
      {WarriorType::Sword, kTaken, 1, "40"}, {WarriorType::Shield, kTaken, 0.25f, "10"},
      {WarriorType::Shield, kDealt, 0, "0"}, {WarriorType::Potion, kHealed, 1, "24"},
      {WarriorType::Bow, kHealed, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.type)) + " measure " + std::to_string(c.measure));
    EXPECT_NEAR(Bar(*summary, c.type, c.measure), full * c.share, 1e-3f);
    EXPECT_EQ(Value(*summary, c.type, c.measure), c.value);
  }

  // The catapult did nothing: its row says so in place of empty bars.
  const BattleSummaryRow& catapult = Row(*summary, WarriorType::Catapult);
  EXPECT_TRUE(catapult.nothingNotice->activeSelf());
  EXPECT_FALSE(catapult.measures->activeSelf());
  // The name and icon are filled in even for a type with nothing to report.
  EXPECT_EQ(catapult.typeLabel->text, "Catapult");
  EXPECT_EQ(catapult.icon->sprite(), "Sprites/WarriorSprites/warrior_catapult_common");
  EXPECT_FALSE(Row(*summary, WarriorType::Bow).nothingNotice->activeSelf());
  EXPECT_TRUE(Row(*summary, WarriorType::Bow).measures->activeSelf());
}

TEST_F(BattleSummaryTest, OpeningTheScreenShowsTheRunInPlayAndAnEmptyRunHasNoBars) {
  // This goes into the shared current run, which the summary reads by itself when its screen
  // opens; the test makes no Show call.
  RunStatistics::Current().RecordDamageDealt(WarriorType::Sword, 12, false);
  engine::GameObject* screen = Create("GameOver", canvas);
  // The screen is closed before the summary is put in it, so that activating it below is the first
  // opening.
  screen->SetActive(false);
  engine::GameObject* object = FromTemplate("Prefabs/UI/BattleSummary", screen);
  ASSERT_NE(object, nullptr);
  auto* summary = object->GetComponent<BattleSummary>();
  screen->SetActive(true);
  ASSERT_EQ(summary->Rows().size(), RunStatistics::kWarriorTypeCount);
  EXPECT_EQ(Value(*summary, WarriorType::Sword, kDealt), "12");
  // The sword is the only type with damage, so it is also the largest, and even 12 fills the bar.
  EXPECT_FLOAT_EQ(Bar(*summary, WarriorType::Sword, kDealt), Row(*summary, WarriorType::Sword).barFullWidth);

  // With all totals at zero the largest value is zero too. The widths must come out as exactly 0,
  // not as the result of dividing by it.
  RunStatistics::Current().Reset();
  screen->SetActive(false);
  screen->SetActive(true);
  for (std::size_t i = 0; i < RunStatistics::kWarriorTypeCount; ++i) {
    const auto type = static_cast<WarriorType>(i);
    EXPECT_TRUE(Row(*summary, type).nothingNotice->activeSelf()) << ToString(type);
    for (Measure measure : {kDealt, kTaken, kKills, kHealed}) EXPECT_EQ(Bar(*summary, type, measure), 0);
  }
}

}  // namespace
