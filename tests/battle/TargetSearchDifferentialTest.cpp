// The units' indexed target searches against a plain scan of every tagged object, written here from the
// rules: over random battlefields with equal distances, dead and destroyed units, and the boss, the march
// marker and the tower present or not, both must choose the same target.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/battle/WarriorsAndEnemiesFixture.h"

using engine::GameObject;
using engine::Vec3;
using testing_support::WarriorsAndEnemiesFixture;

namespace {

// Depth is left out, so units at different z are compared by x and y alone.
float Planar(float x, float y) {
  return std::sqrt(x * x + y * y);
}

// Warrior point: pivot + size/4; enemy point: pivot - size/4.
float Between(const WarriorController& warrior, const GameObject& enemy, Vec3 enemySize) {
  // Along x, a warrior at 0 with size 4 counts from 1, and an enemy at 3 with size 2 counts from
  // 2.5, so they are 1.5 apart.
  const Vec3 w = warrior.transform()->position();
  const Vec3 e = enemy.transform()->position();
  return Planar((w.x + warrior.WarriorSize.x / 4) - (e.x - enemySize.x / 4),
                (w.y + warrior.WarriorSize.y / 4) - (e.y - enemySize.y / 4));
}

// Picks the nearest living enemy, then lets the boss compete. The comparison is strict, so on a
// tie the object found earlier stays, and an enemy beats a boss at the same distance. The indexed
// search has to reproduce this order of preference.
GameObject* ScanForWarrior(engine::Scene& scene, const WarriorController& warrior) {
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (GameObject* object : scene.FindGameObjectsWithTag("Enemy")) {
    const auto* enemy = object->GetComponent<EnemyController>();
    if (enemy == nullptr || enemy->isDead) continue;
    const float distance = Between(warrior, *object, enemy->ThisEnemySize);
    if (distance < bestDistance) {
      best = object;
      bestDistance = distance;
    }
  }
  GameObject* boss = scene.FindWithTag("Enemy_Boss");
  // The boss's `isDead` is deliberately not looked at here: a dead boss is still a candidate while
  // its object exists.
  if (boss != nullptr) {
    const float distance = Between(warrior, *boss, boss->GetComponent<EnemyController>()->ThisEnemySize);
    if (distance < bestDistance) {
      best = boss;
      bestDistance = distance;
    }
  }
  GameObject* marker = scene.Find("FakeEnemy");
  if (best == nullptr && marker != nullptr) return marker;
  // With an `actRange` of 2 the limit is 10, itself included; with 0 only a distance of exactly 0
  // passes. Beyond the limit the boss is chosen however far it is, then the marker, and null if
  // neither exists.
  if (best != nullptr && bestDistance <= 5 * warrior.actRange) return best;
  return boss != nullptr ? boss : marker;
}

// The mirror of the warrior's scan, with the tower as both rival and fallback. The tower is
// measured to its pivot, without a size offset, and must be strictly nearer to beat a warrior. Out
// of range the answer is the tower, or null when there is none.
GameObject* ScanForEnemy(engine::Scene& scene, const EnemyController& enemy) {
  const Vec3 e = enemy.transform()->position();
  const float ex = e.x - enemy.ThisEnemySize.x / 4;
  const float ey = e.y - enemy.ThisEnemySize.y / 4;
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (GameObject* object : scene.FindGameObjectsWithTag("Warrior")) {
    const auto* warrior = object->GetComponent<WarriorController>();
    if (warrior == nullptr || warrior->isDead) continue;
    const Vec3 w = object->transform()->position();
    const float distance =
        Planar(ex - (w.x + warrior->WarriorSize.x / 4), ey - (w.y + warrior->WarriorSize.y / 4));
    if (distance < bestDistance) {
      best = object;
      bestDistance = distance;
    }
  }
  GameObject* tower = scene.FindWithTag("Warrior_Base");
  if (tower != nullptr) {
    const Vec3 t = tower->transform()->position();
    const float distance = Planar(ex - t.x, ey - t.y);
    if (distance < bestDistance) {
      best = tower;
      bestDistance = distance;
    }
  }
  if (best == nullptr || bestDistance > 5 * enemy.attackRange) return tower;
  return best;
}

class TargetSearchDifferentialTest : public WarriorsAndEnemiesFixture {
 protected:
  // Coarse positions and sizes with exact quarters, so that many distances come out exactly equal.
  Vec3 Position() { return {0.5f * Pick(-24, 24), 0.5f * Pick(-24, 24), 0}; }
  // Size 0 puts a unit's measuring point on its pivot. Braced initialisers are evaluated left to
  // right, so the order of the random draws is fixed.
  engine::Vec2 Body() {
    static constexpr float kSizes[] = {0, 0.5f, 1, 2, 4};
    return {kSizes[Pick(0, 4)], kSizes[Pick(0, 4)]};
  }
  // Both ends are included. All draws share one generator, so adding or reordering a call changes
  // every battlefield after it.
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }

  void BuildBattlefield() {
    // The old pointers refer to units destroyed with the previous battlefield.
    warriors.clear();
    enemies.clear();
    for (int i = Pick(0, 40); i > 0; --i) {
      WarriorController* warrior = MakeWarrior("warrior_sword_common", Position());
      Size(warrior, Body());
      // Ranges from 0 to 2 give limits from 0 to 10 on a field 24 wide, so choices both within and
      // beyond the limit occur.
      warrior->actRange = 0.5f * Pick(0, 4);
      warrior->isDead = Chance(15);
      warriors.push_back(warrior);
    }
    for (int i = Pick(0, 40); i > 0; --i) {
      EnemyController* enemy = MakeEnemy("enemy_sword_goblin", Position());
      Size(enemy, Body());
      enemy->attackRange = 0.5f * Pick(0, 4);
      enemy->isDead = Chance(15);
      enemies.push_back(enemy);
    }
    if (Chance(50)) {
      // The boss is not added to `enemies`: it serves as a target, but its own search is not
      // compared.
      EnemyController* boss = MakeBoss(Position());
      Size(boss, Body());
      boss->isDead = Chance(20);
    }
    if (Chance(50)) Create("FakeEnemy")->transform()->SetPosition(Position());
    if (Chance(60)) MakeTower(Position());
  }

  // Some units go at once, others are only queued (they still count until the frame ends).
  void DestroySome() {
    for (std::vector<WarriorController*>* side : {&warriors}) {
      for (auto it = side->begin(); it != side->end();) {
        if (Chance(10)) {
          // The unit is gone after this call, so its pointer must leave the list at once. A unit
          // that is merely queued stays in the list and is still searched for and searched from.
          scene().DestroyImmediate((*it)->gameObject());
          it = side->erase(it);
        } else {
          if (Chance(10)) scene().Destroy((*it)->gameObject());
          ++it;
        }
      }
    }
    for (auto it = enemies.begin(); it != enemies.end();) {
      if (Chance(10)) {
        scene().DestroyImmediate((*it)->gameObject());
        it = enemies.erase(it);
      } else {
        if (Chance(10)) scene().Destroy((*it)->gameObject());
        ++it;
      }
    }
  }

  // No frame is stepped between these moves and the next comparison, so a search that relied on
  // outdated positions would differ from the scan.
  void MoveSome() {
    for (WarriorController* warrior : warriors)
      if (Chance(30)) warrior->transform()->SetPosition(Position());
    for (EnemyController* enemy : enemies)
      if (Chance(30)) enemy->transform()->SetPosition(Position());
  }

  void ExpectSameChoices(int trial) {
    for (WarriorController* warrior : warriors) {
      // Dead and queued units search as well; being dead only bars a unit from being chosen.
      GameObject* expected = ScanForWarrior(scene(), *warrior);
      warrior->TargetSearch();
      ASSERT_EQ(warrior->MoveTarget.Get(), expected)
          << "trial " << trial << ", warrior at " << warrior->transform()->position().x << ","
          << warrior->transform()->position().y;
    }
    for (EnemyController* enemy : enemies) {
      GameObject* expected = ScanForEnemy(scene(), *enemy);
      enemy->TargetSearch();
      ASSERT_EQ(enemy->EnemyTarget.Get(), expected)
          << "trial " << trial << ", enemy at " << enemy->transform()->position().x << ","
          << enemy->transform()->position().y;
    }
  }

  void ClearBattlefield() {
    // The roots are copied first, because destroying one changes the scene's list while it would
    // be walked.
    std::vector<GameObject*> roots;
    for (engine::Transform* root : scene().roots()) roots.push_back(root->gameObject());
    for (GameObject* root : roots) scene().DestroyImmediate(root);
  }

  // The fixed seed makes a failing trial repeatable with the same standard library; the
  // distribution's results may differ between libraries.
  std::mt19937 random{20261225};
  std::vector<WarriorController*> warriors;
  std::vector<EnemyController*> enemies;
};

TEST_F(TargetSearchDifferentialTest, IndexedSearchesChooseExactlyWhatTheScanChooses) {
  flow.paused = true;  // the units' own steps stay out of the way; the searches are called directly
  for (int trial = 0; trial < 150; ++trial) {
    BuildBattlefield();
    StepFrames(1);
    DestroySome();
    ExpectSameChoices(trial);
    MoveSome();
    ExpectSameChoices(trial);
    // A failed ASSERT leaves only the helper it stands in, so the loop has to be ended here.
    if (HasFatalFailure()) return;
    ClearBattlefield();
    StepFrames(1);
  }
}

}  // namespace
