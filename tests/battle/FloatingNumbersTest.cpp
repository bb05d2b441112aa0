// The floating numbers over hit and healed units: their text and colour, the ring's cap, the rise and fade,
// and the player's switch.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/FloatingNumbers.h"
#include "game/foundation/GameSettings.h"
#include "tests/battle/WarriorsAndEnemiesFixture.h"

using BrindlewoodGames::GameSettings;
using engine::Vec3;
using testing_support::kStep;

namespace {

// Puts one FloatingNumbers component under a canvas next to the battle's units. Units and tests
// reach it through the static Show, so the tests read the outcome from its labels.
class FloatingNumbersTest : public testing_support::WarriorsAndEnemiesFixture {
 protected:
  FloatingNumbersTest() {
    engine::GameObject* canvas = Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* holder = Create("FloatingNumbers", canvas);
    holder->AddComponent<engine::RectTransform>();
    numbers = holder->AddComponent<FloatingNumbers>();
  }
  // The label of the number shown last (the ring hands them out in order).
  const engine::Text& Newest() const { return *numbers->Label((shown - 1) % numbers->capacity); }
  // Counts a number the test expects to appear.
  void Expect() { ++shown; }

  FloatingNumbers* numbers = nullptr;
  // Must be raised for each number that appears and for no other, or Newest looks at the wrong
  // label.
  int shown = 0;
};

TEST_F(FloatingNumbersTest, HitsAndHealsShowTheAmountInTheirKindsColour) {
  WarriorController* warrior = MakeWarrior("warrior_sword_common", {});  // 100 health
  EnemyController* enemy = MakeEnemy("enemy_sword_goblin", {6, 0, 0});
  warrior->SetEnabled(false);  // dummies: nobody strikes on their own
  enemy->SetEnabled(false);
  StepFrames(1);

  struct Case {
    const char* what;
    std::function<void()> act;
    const char* text;  // null: no number
    engine::Color color;
  };
  // The rows build on one another, so their order matters. The warrior falls from 100 to 93 and is
  // healed to 98; the heal of 50 then gives only 2, and the last one finds it full and gives
  // nothing.
  const Case cases[] = {
      {"an enemy hit", [&] { enemy->Damage(12); }, "12", numbers->enemyHurtColor},
      {"a fractional hit", [&] { enemy->Damage(2.5f); }, "2.5", numbers->enemyHurtColor},
      {"a warrior hit", [&] { warrior->Damage(7); }, "7", numbers->warriorHurtColor},
      {"a heal", [&] { warrior->Heal(5); }, "+5", numbers->healColor},
      {"a heal past the maximum shows what it gave", [&] { warrior->Heal(50); }, "+2", numbers->healColor},
      {"a heal at full health", [&] { warrior->Heal(5); }, nullptr, {}},
      {"an enemy heal", [&] { enemy->Heal(4); }, "+4", numbers->healColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No frame runs inside the loop, so no number can expire and each one shown raises the count
    // by exactly one.
    const int aliveBefore = numbers->AliveCount();
    c.act();
    if (c.text == nullptr) {
      EXPECT_EQ(numbers->AliveCount(), aliveBefore);
      // A heal that gives nothing must not use up a label, so the expected count stays as it is
      // too.
      continue;
    }
    Expect();
    EXPECT_EQ(numbers->AliveCount(), aliveBefore + 1);
    EXPECT_EQ(Newest().text, c.text);
    EXPECT_EQ(Newest().color.r, c.color.r);
    EXPECT_EQ(Newest().color.g, c.color.g);
    EXPECT_TRUE(Newest().enabled());
  }
}

TEST_F(FloatingNumbersTest, TwoThousandHitsInOneFrameKeepTheCapAliveAndTheNewestWin) {
  constexpr int kHits = 2000;
  // Every hit has its own amount, so the text on a label tells which hit it came from.
  for (int hit = 1; hit <= kHits; ++hit) FloatingNumbers::Show(FloatingNumberKind::EnemyHurt, {}, hit);
  ASSERT_EQ(numbers->AliveCount(), numbers->capacity);
  std::set<std::string> texts;
  for (int i = 0; i < numbers->capacity; ++i) texts.insert(numbers->Label(i)->text);
  std::set<std::string> newest;
  // The last hits, as many as the ring holds: a capacity of 64, for example, would leave 1937 to
  // 2000. Sets are compared because where the newest one lies in the ring depends on the capacity.
  for (int hit = kHits - numbers->capacity + 1; hit <= kHits; ++hit) newest.insert(std::to_string(hit));
  EXPECT_EQ(texts, newest) << "the oldest numbers were the ones reused";

  // The lifetime in frames, rounded up, plus one so that rounding in the summed steps cannot keep
  // a number alive.
  StepFrames(static_cast<int>(std::ceil(numbers->lifetime / kStep)) + 1);
  EXPECT_EQ(numbers->AliveCount(), 0);
  for (int i = 0; i < numbers->capacity; ++i) EXPECT_FALSE(numbers->Label(i)->enabled());
}

TEST_F(FloatingNumbersTest, ANumberRisesFromTheUnitAndFadesAndTheSwitchHidesThemAtOnce) {
  const Vec3 at{2, -1, 0};
  FloatingNumbers::Show(FloatingNumberKind::WarriorHurt, at, 9);
  // Nothing was shown before, so this is the first label. Labels are reused and not destroyed, so
  // the pointer can still be read after its number has gone.
  const engine::Text* label = numbers->Label(0);
  const Vec3 start = label->transform()->position();
  EXPECT_NEAR(start.y, at.y, 1e-3f);
  EXPECT_NEAR(start.x, at.x, 0.4f);  // spread sideways a little at most
  StepFrames(static_cast<int>(numbers->lifetime / kStep * 0.75f));
  EXPECT_GT(label->transform()->position().y, at.y + numbers->riseDistance / 2);
  EXPECT_LT(label->color.a, 0.75f);
  EXPECT_GT(label->color.a, 0);

  // A fresh number beside the fading one: the switch has to hide both, whatever their age.
  FloatingNumbers::Show(FloatingNumberKind::Heal, at, 3);
  GameSettings::SetSwitch(GameSettings::kDamageNumbersKey, false);
  StepFrames(1);
  EXPECT_EQ(numbers->AliveCount(), 0) << "those in flight go at once";
  EXPECT_FALSE(label->enabled());
  FloatingNumbers::Show(FloatingNumberKind::EnemyHurt, at, 3);
  EXPECT_EQ(numbers->AliveCount(), 0);
  // The fallback of 1 differs from the expected 0, so the check passes only if the choice was
  // really stored.
  EXPECT_EQ(store.GetInt(GameSettings::kDamageNumbersKey, 1), 0);

  GameSettings::SetSwitch(GameSettings::kDamageNumbersKey, true);
  FloatingNumbers::Show(FloatingNumberKind::EnemyHurt, at, 3);
  EXPECT_EQ(numbers->AliveCount(), 1);
}

}  // namespace
