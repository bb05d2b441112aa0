// The warrior unit: its stats, its target choice, the per-frame step and its actions, damage, heal and death.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/battle/ProjectileController.h"
#include "game/battle/UnitCombat.h"
#include "game/data/GameSounds.h"
#include "game/foundation/ItemPool.h"
#include "tests/battle/WarriorsAndEnemiesFixture.h"

using engine::GameObject;
using engine::Vec3;
using testing_support::WarriorsAndEnemiesFixture;

namespace {

// A template's children: one picture of the given size, which the unit measures as its body.
std::string Picture(float width, float height) {
  // The text is a JSON array of children, ready to be passed as the last part of MakeWarrior or
  // MakeEnemy.
  return R"([{"name": "Body", "components": [{"type": "SpriteRenderer", "size": [)" + std::to_string(width) +
         ", " + std::to_string(height) + "]}]}]";
}

class WarriorTest : public WarriorsAndEnemiesFixture {
 protected:
  // Removes every unit and marker and moves to a fresh frame, so that table cases do not meet.
  void ClearBattlefield() {
    // The roots are copied first so that nothing is destroyed while the scene's own list is being
    // walked.
    std::vector<GameObject*> roots;
    for (engine::Transform* root : scene().roots()) roots.push_back(root->gameObject());
    for (GameObject* root : roots) scene().DestroyImmediate(root);
    StepFrames(1);
  }
  // Counts over the whole recording of the test. ClearBattlefield does not reset it, so sounds
  // from an earlier part still count.
  int Played(const char* effect) const {
    int count = 0;
    for (const std::string& played : soundOutput.Effects()) count += played == effect ? 1 : 0;
    return count;
  }
};

TEST_F(WarriorTest, HealthAndPowerGrowWithTheStoredLevelAndOnlyTheTypesPowerIsSet) {
  struct Case {
    const char* id;
    std::optional<int> storedLevel;
    int level;
    float health, attack, heal, shield;
  };
  // A level adds its step to the base once for each level above the first. The sword at level 3
  // has attack 10 + 2 * 3 = 16, the potion at level 2 heals 15 + 5 = 20, and the shield at level 3
  // gives 8 + 2 * 1 = 10. The shield has no health step in the document, so its health stays at
  // 200.
  const Case cases[] = {
      {"warrior_sword_common", std::nullopt, 1, 100, 10, 0, 0},
      {"warrior_sword_common", 3, 3, 140, 16, 0, 0},  // base 100, step 20: 140 at level 3
      {"warrior_bow_common", 0, 1, 60, 7, 0, 0},      // a stored level below 1 counts as 1
      {"warrior_potion_common", 2, 2, 50, 0, 20, 0},  // its attackDamage in the document is not used
      {"warrior_shield_common", 3, 3, 200, 0, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " level " + std::to_string(c.level));
    // Levels stored by an earlier case would leak into this one; the first case relies on there
    // being no stored level at all.
    store.DeleteAll();
    // The level is read when the unit is built, so it has to be stored before MakeWarrior.
    if (c.storedLevel) store.SetInt(std::string(c.id) + "_Level", *c.storedLevel);
    WarriorController* warrior = MakeWarrior(c.id, {});
    ASSERT_NE(warrior, nullptr);
    EXPECT_EQ(warrior->warriorLevel, c.level);
    EXPECT_FLOAT_EQ(warrior->maxHealth, c.health);
    EXPECT_FLOAT_EQ(warrior->currentHealth, c.health);
    EXPECT_FLOAT_EQ(warrior->attackDamage, c.attack);
    EXPECT_FLOAT_EQ(warrior->healPower, c.heal);
    EXPECT_FLOAT_EQ(warrior->shieldPower, c.shield);
  }
  // The last case stored only a shield level, so this bow is at level 1 and shows the plain
  // numbers of the document.
  WarriorController* bow = MakeWarrior("warrior_bow_common", {}, "", "[]");
  EXPECT_EQ(bow->WarriorType, WarriorType::Bow);
  EXPECT_FLOAT_EQ(bow->actRange, 4);
  EXPECT_FLOAT_EQ(bow->cooldown, 1);
  EXPECT_FLOAT_EQ(bow->moveSpeed, 2);
}

TEST_F(WarriorTest, MalformedIdentifierRemovesTheHalfMadeUnitWithAWarning) {
  WarriorController* warrior = MakeWarrior("warrior_dragon_common", {});
  // The controller still exists right after the build; the half-made unit is gone only once a
  // frame has been stepped.
  ASSERT_NE(warrior, nullptr);
  EXPECT_TRUE(log.Contains("warrior_dragon_common", engine::LogLevel::Warning));
  StepFrames(1);
  EXPECT_TRUE(scene().FindGameObjectsWithTag("Warrior").empty()) << "no tagged husk is left";
}

TEST_F(WarriorTest, ChoosesTheNearestLiveEnemyWithinFiveReachesElseTheBossElseTheMarker) {
  struct Foe {
    Vec3 position;
    bool dead = false;
  };
  struct Case {
    const char* name;
    std::vector<Foe> enemies;
    std::optional<Foe> boss;
    bool marker;
    const char* expected;  // object name: "e0", "e1", ..., "boss", "FakeEnemy", or "" for none
  };
  // The sword warrior stands at the origin with reach 1: the chase limit is 5.
  const Case cases[] = {
      {"nearest wins", {{{3, 0, 0}}, {{2, 0, 0}}}, std::nullopt, true, "e1"},
      {"a tie goes to the first found", {{{0, 2, 0}}, {{2, 0, 0}}}, std::nullopt, false, "e0"},
      {"a dead enemy is skipped", {{{1, 0, 0}, true}, {{4, 0, 0}}}, std::nullopt, false, "e1"},
      {"the boss only when strictly nearer", {{{2, 0, 0}}}, Foe{{-2, 0, 0}}, false, "e0"},
      {"a nearer boss wins", {{{2, 0, 0}}}, Foe{{0, 1.5f, 0}}, false, "boss"},
      {"beyond five reaches: the boss, however far", {{{6, 0, 0}}}, Foe{{40, 0, 0}}, true, "boss"},
      {"beyond five reaches, no boss: the marker", {{{6, 0, 0}}}, std::nullopt, true, "FakeEnemy"},
      {"beyond five reaches, nothing else: no target", {{{6, 0, 0}}}, std::nullopt, false, ""},
      {"exactly five reaches still counts", {{{5, 0, 0}}}, Foe{{40, 0, 0}}, true, "e0"},
      {"no enemy: the boss", {}, Foe{{40, 0, 0}}, true, "boss"},
      {"a dead boss can still be chosen", {}, Foe{{40, 0, 0}, true}, false, "boss"},
      {"nothing at all: the marker", {}, std::nullopt, true, "FakeEnemy"},
      {"only dead enemies and no marker", {{{1, 0, 0}, true}}, std::nullopt, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Units left from the previous row would otherwise compete as targets.
    ClearBattlefield();
    WarriorController* warrior = MakeWarrior("warrior_sword_common", {});
    for (size_t i = 0; i < c.enemies.size(); ++i) {
      EnemyController* enemy = MakeEnemy("enemy_sword_goblin", c.enemies[i].position);
      // The names follow the order of creation, which lets the tie row tell the first enemy from
      // the second.
      enemy->gameObject()->name = "e" + std::to_string(i);
      // Setting the flag directly, without Damage, keeps the dead enemy in the scene under its
      // tag, so the search itself has to skip it.
      enemy->isDead = c.enemies[i].dead;
    }
    if (c.boss) {
      EnemyController* boss = MakeBoss(c.boss->position);
      boss->gameObject()->name = "boss";
      boss->isDead = c.boss->dead;
    }
    if (c.marker) Create("FakeEnemy")->transform()->SetPosition({10, 10, 0});
    // Called directly rather than through a frame, so no unit has moved or acted before the choice
    // is checked.
    warrior->TargetSearch();
    GameObject* target = warrior->MoveTarget.Get();
    EXPECT_EQ(target ? target->name : std::string(), c.expected);
    if (target != nullptr && target->name == "FakeEnemy") {
      // The marker has no measured body, so the search stores a fixed size of one for it.
      EXPECT_EQ(warrior->EnemySize, (Vec3{1, 1, 1}));
    }
  }
}

// The warrior's point is its pivot plus a quarter of its size, and the enemy's is its pivot minus
// a quarter of its stored size. The stored height of an ordinary enemy is negative, so subtracting
// it raises the point: for the enemy at (3, 3) with size (2, -4) this gives (3 - 0.5, 3 + 1) =
// (2.5, 4).
TEST_F(WarriorTest, EngagementDistanceIsMeasuredBetweenQuarterBodyOffsets) {
  WarriorController* warrior = MakeWarrior("warrior_sword_common", {0, 0, 0});
  Size(warrior, {2, 4});  // its point: (0.5, 1)
  EnemyController* near = MakeEnemy("enemy_sword_goblin", {3, 3, 0});
  Size(near, {2, 4});  // its point: (2.5, 4): 3.6 away, though its pivot is 4.24 away
  EnemyController* plain = MakeEnemy("enemy_sword_goblin", {3.8f, 1, 0});  // no body: 3.3 away
  Size(plain, {0, 0});
  EXPECT_FLOAT_EQ(warrior->EngagementDistance(*near->gameObject(), near->ThisEnemySize),
                  std::sqrt(4.0f + 9.0f));
  EXPECT_FLOAT_EQ(warrior->EngagementDistance(*plain->gameObject(), plain->ThisEnemySize), 3.3f);
  warrior->TargetSearch();
  EXPECT_EQ(warrior->MoveTarget.Get(), plain->gameObject());
  // The search stores the size of the chosen enemy together with the target, so the two must
  // change together; the next search replaces both.
  EXPECT_EQ(warrior->EnemySize, (Vec3{0, 0, 0}));
  // With the nearer enemy dead, the other one at 3.6 is still inside the chase limit of 5.
  plain->isDead = true;
  warrior->TargetSearch();
  EXPECT_EQ(warrior->MoveTarget.Get(), near->gameObject());
  EXPECT_EQ(warrior->EnemySize, (Vec3{2, -4, 0}));
}

TEST_F(WarriorTest, BodiesAreMeasuredFromTheirPicturesSoASwordStrikesAWideBossFromItsEdge) {
  // The sword (reach 1) stands at the edge of the boss's 3.6-wide picture: 1.8 between the pivots, but
  // only about 0.65 between the engagement points.
  EnemyController* boss =
      MakeEnemy("enemy_sword_boss", {0, 0, 0}, R"(, "isBoss": true)", Picture(3.6f, 3.6f), "Enemy_Boss");
  WarriorController* sword = MakeWarrior("warrior_sword_common", {-1.8f, 0, 0}, "", Picture(1, 1));
  // The first frame runs each unit's Start, which measures the bodies from the pictures.
  StepFrames(1);
  EXPECT_EQ(sword->WarriorSize, (Vec3{1, 1, 0}));
  EXPECT_FLOAT_EQ(boss->ThisEnemySize.x, 3.6f);
  // A boss stores a fifth of its picture's height, negated, instead of the full height: -0.72 for
  // 3.6. Its engagement point therefore sits only 0.18 above its pivot.
  EXPECT_FLOAT_EQ(boss->ThisEnemySize.y, -0.2f * 3.6f);
  EXPECT_EQ(sword->MoveTarget.Get(), boss->gameObject());
  // The sword's point is (-1.8 + 0.25, 0.25) and the boss's is (-0.9, 0.18), so they differ by
  // 0.65 across and 0.07 up, well under the reach of 1.
  EXPECT_LT(sword->EngagementDistance(*boss->gameObject(), boss->ThisEnemySize), sword->actRange);
  // Waits for the health to drop instead of checking one frame, because the cooldown and the
  // wind-up come before the blow.
  EXPECT_TRUE(StepUntil([&] { return boss->currentHealth < boss->maxHealth; }, 180)) << "the sword strikes";
}

TEST_F(WarriorTest, ASwordPastABossFarSideStillStrikesItAndIsStruckBack) {
  // Pushed past the army, the boss has the sword at its right edge: the engagement points face away from
  // each other there (2.7 apart), the sides the two face each other by are 0.65 apart.
  EnemyController* boss =
      MakeEnemy("enemy_sword_boss", {0, 0, 0}, R"(, "isBoss": true)", Picture(3.6f, 3.6f), "Enemy_Boss");
  WarriorController* sword = MakeWarrior("warrior_sword_common", {1.8f, 0, 0}, "", Picture(1, 1));
  StepFrames(1);
  // Here the engagement distance alone would keep the sword from striking, so the blows below
  // depend on the reach being measured differently.
  EXPECT_GT(sword->EngagementDistance(*boss->gameObject(), boss->ThisEnemySize), sword->actRange);
  // On this side the sword's near edge counts, 1.8 - 0.25 = 1.55, against the boss's right side at
  // 0.9, which leaves 0.65 between them across.
  EXPECT_LT(UnitCombat::ReachDistance(sword->transform()->position(), sword->WarriorSize,
                                      boss->transform()->position(), boss->ThisEnemySize),
            sword->actRange);
  EXPECT_TRUE(StepUntil([&] { return boss->currentHealth < boss->maxHealth; }, 180)) << "the sword strikes";
  EXPECT_TRUE(StepUntil([&] { return sword->currentHealth < sword->maxHealth; }, 180)) << "the boss strikes";

  // On the near side nothing changes: the reach is the engagement distance.
  const engine::Vec3 size{1, 1, 0}, bossSize = boss->ThisEnemySize;
  // The small lift of 0.3 makes the heights differ too, so the comparison covers both axes: the
  // offsets are 0.65 and 0.55 - 0.18 = 0.37.
  const engine::Vec3 left{-1.8f, 0.3f, 0}, centre{0, 0, 0};
  EXPECT_FLOAT_EQ(UnitCombat::ReachDistance(left, size, centre, bossSize),
                  UnitCombat::PlanarLength(UnitCombat::WarriorPoint(left, size) -
                                           UnitCombat::EnemyPoint(centre, bossSize)));
}

TEST_F(WarriorTest, TheCooldownGateOpensOnlyWhenTheTimeIsStrictlyPast) {
  WarriorController* warrior = MakeWarrior("warrior_shield_common", {});
  Create("FakeEnemy");  // in reach: the shield unit acts on the marker
  // Replaces the document's cooldown of 1 after the unit has taken up its stats.
  warrior->cooldown = 0.5f;
  // Quarter-second steps are exact: the gate sees 0.5 and 1.25 exactly and must wait past them.
  const float expectedLastAct[] = {0, 0, 0.75f, 0.75f, 0.75f, 1.5f, 1.5f};
  for (size_t frame = 0; frame < std::size(expectedLastAct); ++frame) {
    StepFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(warrior->lastActTime, expectedLastAct[frame]) << "at time " << 0.25f * (frame + 1);
  }
}

TEST_F(WarriorTest, MovesToATargetBeyondReachStopsWithinItAndOnlyTheMarchHoldsWhileTheBackgroundRolls) {
  WarriorController* warrior = MakeWarrior("warrior_sword_common", {}, "", "[]");
  auto* agent = warrior->gameObject()->AddComponent<engine::NavMeshAgent>();
  // The template has no agent, so the test adds one and hands it to the controller, then reads the
  // controller's orders from the agent.
  warrior->navMeshAgentInst = agent;
  warrior->transform()->SetPosition({0, 0, 0});
  EnemyController* enemy = MakeEnemy("enemy_sword_goblin", {3, 0, 0});
  StepFrames(1);
  // At 3 the enemy is beyond the reach of 1 but inside the chase limit of 5, so the warrior heads
  // for it and does not act.
  EXPECT_EQ(agent->destination(), (Vec3{3, 0, 0}));
  EXPECT_FALSE(warrior->isActing);
  EXPECT_FLOAT_EQ(agent->speed, 2);

  // Now within reach. The destination becomes the warrior's own place at the origin, which is how
  // it is told to stop.
  enemy->transform()->SetPosition({0.5f, 0, 0});
  StepFrames(1);
  EXPECT_EQ(agent->destination(), (Vec3{0, 0, 0}));
  EXPECT_TRUE(warrior->isActing);

  // The scroll holds the march, not a fight: a warrior held a step short of its foe stalled whole waves.
  enemy->transform()->SetPosition({3, 0, 0});
  flow.backgroundRolling = true;
  StepFrames(1);
  EXPECT_EQ(agent->destination(), (Vec3{3, 0, 0}))
      << "keeps after a foe within reach while the background rolls";

  // At 50 the enemy is beyond the chase limit and there is no boss, so the choice falls to the
  // marker, and walking to the marker is the march that the scroll holds.
  enemy->transform()->SetPosition({50, 0, 0});
  Create("FakeEnemy")->transform()->SetPosition({10, 0, 0});
  StepFrames(1);
  EXPECT_EQ(warrior->MoveTarget->name, "FakeEnemy");
  EXPECT_EQ(agent->destination(), (Vec3{0, 0, 0})) << "a marching warrior holds while the background rolls";

  // The rolling is switched off first, so that only the pause can explain the halt.
  flow.backgroundRolling = false;
  flow.paused = true;
  StepFrames(1);
  EXPECT_FLOAT_EQ(agent->speed, 0);
  EXPECT_EQ(agent->destination(), (Vec3{0, 0, 0})) << "a paused unit does nothing else";
}

TEST_F(WarriorTest, WhileTheBackgroundRollsAWarriorHoldsForTheWaitingBossButClosesOnTheReleasedOne) {
  // A released boss whose body keeps it out of its own reach and an army held by the scroll stalled whole
  // boss fights: neither side closed the last step.
  struct Case {
    bool released;
    Vec3 destination;
  };
  // The origin is where the warrior stands, so that destination means it holds; the other is the
  // boss's own position.
  const Case cases[] = {{false, {0, 0, 0}}, {true, {2, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.released ? "released boss" : "boss at its stop point");
    ClearBattlefield();
    WarriorController* warrior = MakeWarrior("warrior_sword_common", {}, "", "[]");
    auto* agent = warrior->gameObject()->AddComponent<engine::NavMeshAgent>();
    warrior->navMeshAgentInst = agent;
    EnemyController* boss = MakeBoss({2, 0, 0});  // beyond reach, within the chase
    // BossEnter makes the boss wait at its stop point and ActivateBossMovement releases it, so
    // they are called in this order.
    boss->BossEnter();
    if (c.released) boss->ActivateBossMovement();
    flow.backgroundRolling = true;
    StepFrames(1);
    EXPECT_EQ(warrior->MoveTarget.Get(), boss->gameObject());
    EXPECT_EQ(agent->destination(), c.destination);
  }
  flow.backgroundRolling = false;
}

TEST_F(WarriorTest, TheWaitingBossOutOfReachDoesNotDrawAWarriorFromAWaveFoeItCanChase) {
  // Warriors that picked the waiting boss held while the background rolled and left the wave to one unit.
  struct Case {
    const char* name;
    float bossX, goblinX;
    bool released;
    bool expectBoss;
  };
  // The warrior's reach is 1 and its chase limit is 5. A waiting boss at 2 gives way to a goblin
  // at 3, but not to one at 8, which is beyond the chase. A boss at 0.5 can be struck where it
  // stands, so it is taken even while it waits.
  const Case cases[] = {
      {"waiting boss nearer, goblin within the chase", 2, 3, false, false},
      {"released boss nearer", 2, 3, true, true},
      {"waiting boss within reach", 0.5f, 3, false, true},
      {"goblin beyond the chase", 2, 8, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBattlefield();
    WarriorController* warrior = MakeWarrior("warrior_sword_common", {});
    EnemyController* goblin = MakeEnemy("enemy_sword_goblin", {c.goblinX, 0, 0});
    EnemyController* boss = MakeBoss({c.bossX, 0, 0});
    boss->BossEnter();
    if (c.released) boss->ActivateBossMovement();
    // The search runs without a frame in between, so the boss is still in the state set just
    // above.
    warrior->TargetSearch();
    EXPECT_EQ(warrior->MoveTarget.Get(), c.expectBoss ? boss->gameObject() : goblin->gameObject());
  }
}

TEST_F(WarriorTest, AStaticWarriorNeverWalksButStillStrikes) {
  WarriorController* warrior = MakeWarrior("warrior_sword_common", {}, R"(, "isStatic": true)");
  auto* agent = warrior->gameObject()->AddComponent<engine::NavMeshAgent>();
  warrior->navMeshAgentInst = agent;
  // At 3 the enemy is inside the chase limit but out of reach, where a warrior free to walk would
  // set off.
  EnemyController* enemy = MakeEnemy("enemy_sword_goblin", {3, 0, 0});
  StepFrames(3);
  EXPECT_FLOAT_EQ(agent->speed, 0);
  // The enemy is brought to the warrior, because the warrior will not close the distance itself.
  enemy->transform()->SetPosition({0.5f, 0, 0});
  ASSERT_TRUE(StepUntil([&] { return enemy->currentHealth < enemy->maxHealth; }, 120));
  EXPECT_FLOAT_EQ(enemy->currentHealth, 40 - 10);
  EXPECT_FLOAT_EQ(agent->speed, 0);
}

TEST_F(WarriorTest, ADirectHitLandsAfterTheWindUpAndTheAttackPoseEndsAtNineTenthsOfTheCooldown) {
  WarriorController* warrior =
      MakeWarrior("warrior_sword_common", {}, R"(, "animationBeforeAttackTime": 0.25)");
  EnemyController* enemy = MakeEnemy("enemy_sword_goblin", {0.5f, 0, 0});
  enemy->SetEnabled(false);  // a dummy that does not strike back
  auto* animator = warrior->gameObject()->GetComponent<engine::Animator>();
  // The time of the last action starts at 0, so the first value above 0 marks the first action.
  // With a cooldown of 1 it comes just after time 1.
  ASSERT_TRUE(StepUntil([&] { return warrior->lastActTime > 0; }, 120));
  const float actedAt = warrior->lastActTime;
  EXPECT_TRUE(animator->GetBool("isAttacking"));
  EXPECT_EQ(warrior->EnemyAttacked.Get(), enemy->gameObject());
  // On the frame of the action the pose and the target are already set, but the damage is still to
  // come.
  EXPECT_FLOAT_EQ(enemy->currentHealth, 40);
  ASSERT_TRUE(StepUntil([&] { return enemy->currentHealth < 40; }, 120));
  // Events fall on whole frames, so the measured time may be off by about a step; the margin
  // allows one and a half.
  EXPECT_NEAR(engine::Time::time() - actedAt, 0.25f, 1.5f * testing_support::kStep);
  EXPECT_EQ(Played(GameSounds::kSwordHit), 1);
  ASSERT_TRUE(StepUntil([&] { return !animator->GetBool("isAttacking"); }, 120));
  // Nine tenths of the cooldown of 1 is 0.9, counted from the start of the action and not from the
  // hit.
  EXPECT_NEAR(engine::Time::time() - actedAt, 0.9f, 1.5f * testing_support::kStep);
}

TEST_F(WarriorTest, AHitScheduledBeforeThePauseStillLands) {
  MakeWarrior("warrior_sword_common", {});
  EnemyController* enemy = MakeEnemy("enemy_sword_goblin", {0.5f, 0, 0});
  enemy->SetEnabled(false);
  ASSERT_TRUE(StepUntil([&] { return engine::Time::time() > 1; }, 120));  // the first action is due now
  // One more frame makes sure the action has begun and its hit is scheduled before the pause is
  // set.
  StepFrames(1);
  flow.paused = true;
  StepFrames(30);
  EXPECT_FLOAT_EQ(enemy->currentHealth, 30) << "the delayed hit ignores the pause";
  // The wait above reached time 1 within 120 frames, so this stretch is longer than a whole
  // cooldown and an unpaused warrior would have struck again.
  StepFrames(120);
  EXPECT_FLOAT_EQ(enemy->currentHealth, 30) << "no new action while paused";
}

TEST_F(WarriorTest, AShooterCreatesItsShotUnderTheSpawnPointAndGoesOnWithoutATemplate) {
  // The muzzle is placed relative to the unit, so for a warrior at (2, 0) it lies at (2.5, 1) in
  // the world.
  const std::string muzzle = R"([{"name": "Muzzle", "transform": {"position": [0.5, 1, 0]}}])";
  const std::string withMuzzle = R"(, "projectileSpawnPoint": "Muzzle")";
  // The template is looked up by the unit's identifier with "_projectile" added, and it must exist
  // before the first shot.
  WriteAsset("Prefabs/Projectiles/warrior_bow_common_projectile",
             R"({"name": "Arrow", "components": [{"type": "ProjectileController"}]})");
  WarriorController* bow = MakeWarrior("warrior_bow_common", {2, 0, 0}, withMuzzle, muzzle);
  EnemyController* enemy = MakeEnemy("enemy_sword_goblin", {5, 0, 0});
  enemy->SetEnabled(false);
  ASSERT_TRUE(StepUntil([&] { return bow->lastActTime > 0; }, 120));
  // Long enough for the shot to be created after the wind-up, yet short enough that it is still in
  // flight when it is inspected.
  StepFrames(12);
  engine::Transform* spawn = bow->projectileSpawnPoint->transform();
  ASSERT_EQ(spawn->childCount(), 1);
  GameObject* arrow = spawn->GetChild(0)->gameObject();
  const auto* shot = arrow->GetComponent<ProjectileController>();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->EnemyTarget.Get(), enemy->gameObject()) << "aimed at the target of the action";
  // The target has no body, so the aimed position is simply its pivot.
  EXPECT_EQ(shot->targetPosition, (Vec3{5, 0, 0}));
  EXPECT_FLOAT_EQ(shot->attackDamage, bow->attackDamage);
  EXPECT_GT(arrow->transform()->position().x, 2.5f) << "on its way from the muzzle";
  EXPECT_EQ(Played(GameSounds::kBowShot), 1);
  EXPECT_FLOAT_EQ(enemy->currentHealth, 40) << "the shot, not the shooter, deals the damage";

  // The catapult gets the same muzzle, but no projectile template is written for it.
  ClearBattlefield();
  WarriorController* catapult = MakeWarrior("warrior_catapult_common", {2, 0, 0}, withMuzzle, muzzle);
  MakeEnemy("enemy_sword_goblin", {5, 0, 0})->SetEnabled(false);
  ASSERT_TRUE(StepUntil([&] { return catapult->lastActTime > 0; }, 120));
  const float firstAct = catapult->lastActTime;
  // A second action shows that the missing template did not break the cycle of cooldown and
  // attack.
  ASSERT_TRUE(StepUntil([&] { return catapult->lastActTime > firstAct; }, 120)) << "it goes on acting";
  // Gives the second shot the time its wind-up needs, so an empty spawn point means that no shot
  // was made, not that one is still due.
  StepFrames(12);
  EXPECT_EQ(catapult->projectileSpawnPoint->transform()->childCount(), 0);
  EXPECT_TRUE(
      log.Contains("Prefabs/Projectiles/warrior_catapult_common_projectile", engine::LogLevel::Warning));
  EXPECT_EQ(Played(GameSounds::kCatapultShot), 0);
}

TEST_F(WarriorTest, AHitBeyondTheHealthLeavesZeroAndTwoLethalHitsMakeOneDeath) {
  WarriorController* warrior = MakeWarrior("warrior_sword_common", {4, 2, 0});
  Size(warrior, {2, 4});
  // The scale is set after the picture is measured, so the flip cannot affect the body size.
  warrior->transform()->SetLocalScale({-1, 1, 1});  // faces left: the effects must not be mirrored
  warrior->Damage(30);
  ASSERT_EQ(CountNamed("DamageEffect"), 1);
  GameObject* effect = scene().Find("DamageEffect");
  // Having no parent keeps the effect clear of the warrior's mirrored scale.
  EXPECT_EQ(effect->transform()->parent(), nullptr);
  // The effect appears above the pivot by a quarter of the body's height: 2 + 4 / 4 = 3.
  EXPECT_EQ(effect->transform()->position(), (Vec3{4, 3, 0}));
  EXPECT_EQ(effect->transform()->localScale(), (Vec3{1, 1, 1}));
  EXPECT_FALSE(warrior->isDead);

  // The first hit takes the remaining 70 down to 0. The second arrives in the same frame, while
  // the object still exists, and must not start another death, effect or sound.
  warrior->Damage(500);
  warrior->Damage(500);
  EXPECT_FLOAT_EQ(warrior->currentHealth, 0);
  EXPECT_TRUE(warrior->isDead);
  EXPECT_EQ(CountNamed("DieEffect"), 1);
  EXPECT_EQ(Played(GameSounds::kUnitDeath), 1);
  // The dead unit leaves the scene only with the next frame, which is why its fields could still
  // be read above.
  StepFrames(1);
  EXPECT_TRUE(scene().FindGameObjectsWithTag("Warrior").empty());
}

TEST_F(WarriorTest, TheHealthBarShowsOnlyBelowFullAndAHealNeverPassesTheMaximum) {
  // The filler starts with a height scale of 0.5, so a bar update that overwrote more than the
  // width would show.
  const std::string bar = R"([{"name": "HPBar", "children": [{"name": "Filler",
                              "transform": {"scale": [1, 0.5, 1]}}]}])";
  WarriorController* warrior = MakeWarrior(
      "warrior_sword_common", {}, R"(, "HPBar_Holder": "HPBar", "HPBarFiller": "HPBar/Filler")", bar);
  GameObject* holder = warrior->HPBar_Holder.Get();
  engine::Transform* filler = warrior->HPBarFiller->transform();
  EXPECT_FALSE(holder->activeSelf());
  warrior->Damage(25);
  EXPECT_TRUE(holder->activeSelf());
  // 75 of 100 health gives a width of 0.75; the other two axes keep their template values.
  EXPECT_EQ(filler->localScale(), (Vec3{0.75f, 0.5f, 1}));
  warrior->Heal(10);
  EXPECT_FLOAT_EQ(warrior->currentHealth, 85);
  // 85 + 1000 is cut to the maximum of 100.
  warrior->Heal(1000);
  EXPECT_FLOAT_EQ(warrior->currentHealth, 100);
  EXPECT_FALSE(holder->activeSelf()) << "a heal back to full hides the bar";
}

TEST_F(WarriorTest, AHealerHealsWarriorsWithinItsReachItselfIncludedAndSkipsTheDead) {
  WarriorController* healer = MakeWarrior("warrior_potion_common", {0, 0, 0});  // reach 2, power 15
  Size(healer, {3, 4});  // half its body's planar length: 2.5, beyond its reach
  WarriorController* near = MakeWarrior("warrior_sword_common", {1.5f, 0, 0});
  WarriorController* far = MakeWarrior("warrior_sword_common", {2.5f, 0, 0});
  WarriorController* dead = MakeWarrior("warrior_sword_common", {0.5f, 0, 0});
  // All start well below their maximum, so a heal of 15 is not cut short and shows as exactly 25.
  for (WarriorController* warrior : {healer, near, far, dead}) warrior->currentHealth = 10;
  dead->isDead = true;
  // With a reach of 2, the warrior at 1.5 is healed and the one at 2.5 is not. For the healer
  // itself, half the length of its (3, 4) body counts as the distance: 5 / 2 = 2.5.
  healer->DoHealWarriors();
  EXPECT_FLOAT_EQ(near->currentHealth, 25);
  EXPECT_FLOAT_EQ(far->currentHealth, 10);
  EXPECT_FLOAT_EQ(dead->currentHealth, 10);
  EXPECT_FLOAT_EQ(healer->currentHealth, 10) << "its own body is too large for its reach";
  EXPECT_EQ(Played(GameSounds::kHeal), 1);

  // Now the reach equals that 2.5 exactly, which shows that the limit itself is included.
  healer->actRange = 2.5f;
  healer->DoHealWarriors();
  EXPECT_FLOAT_EQ(healer->currentHealth, 25) << "a reach of half its own size heals itself";
}

TEST_F(WarriorTest, AHealerActsOnlyWithATargetInReach) {
  WarriorController* healer = MakeWarrior("warrior_potion_common", {});
  healer->currentHealth = 10;
  // Many frames beyond the cooldown of 1, so a healer that needed no target would have acted by
  // now.
  StepFrames(120);
  EXPECT_FLOAT_EQ(healer->currentHealth, 10) << "no enemy and no marker: no heal";
  // The marker counts as a target, and at 1 it lies within the healer's reach of 2.
  Create("FakeEnemy")->transform()->SetPosition({1, 0, 0});
  ASSERT_TRUE(StepUntil([&] { return healer->currentHealth > 10; }, 120));
  // The wait ends on the first rise in health, so exactly one heal of 15 has been applied: 10 +
  // 15.
  EXPECT_FLOAT_EQ(healer->currentHealth, 25);
}

TEST_F(WarriorTest, MissingEffectTemplatesAndAMissingPoolSkipTheEffectWithOneWarning) {
  // Removes the templates that the fixture wrote, before anything has looked them up.
  std::filesystem::remove_all(assets.Path() / "Prefabs/Effects");
  WarriorController* warrior = MakeWarrior("warrior_sword_common", {});
  warrior->Damage(10);
  warrior->Damage(10);
  warrior->Heal(5);  // no pool in the scene: healed, without an effect
  // 100 - 10 - 10 + 5 = 85: the hits and the heal still count although no effect can be shown.
  EXPECT_FLOAT_EQ(warrior->currentHealth, 85);
  EXPECT_EQ(CountNamed("DamageEffect"), 0);
  int lines = 0, warnings = 0;
  // Looks at lines of every level, because the loader's own report is not a warning and would
  // otherwise be missed.
  for (const engine::LogLine& line : log.Lines()) {
    if (line.text.find("Prefabs/Effects/DamageEffect") == std::string::npos) continue;
    ++lines;
    warnings += line.level == engine::LogLevel::Warning ? 1 : 0;
  }
  EXPECT_EQ(warnings, 1) << "reported once, not on every hit";
  EXPECT_EQ(lines, 2) << "the loader's own report, once: a known miss is not looked up again";
  // A lethal hit asks for the other missing template, and the death must go through without it.
  warrior->Damage(1000);
  EXPECT_TRUE(warrior->isDead);
  EXPECT_TRUE(log.Contains("Prefabs/Effects/DieEffect", engine::LogLevel::Warning));
}

TEST_F(WarriorTest, AHealPlaysAFreeEffectFromTheScenesPoolAtTheUnit) {
  WriteAsset("Prefabs/HealEffect", R"({"name": "HealEffect", "components": [{"type": "ParticleSystem"}]})");
  // The pool has to be in the scene before the warrior is made, since the warrior already holds it
  // when MakeWarrior returns.
  GameObject* poolObject = Create("HealPool");
  auto* pool = poolObject->AddComponent<BrindlewoodGames::ItemPool>();
  pool->Prefab = "Prefabs/HealEffect";
  WarriorController* warrior = MakeWarrior("warrior_sword_common", {3, 2, 0});
  ASSERT_EQ(warrior->_healItemPool.Get(), pool);
  // The warrior is at full health, so the effect plays even when the heal adds nothing.
  warrior->Heal(1);
  ASSERT_EQ(pool->SpawnedInstances().size(), 1u);
  GameObject* effect = pool->SpawnedInstances().front().Get();
  // The effect stays a child of the pool and is only moved to the unit, so it does not depend on
  // the unit's life.
  EXPECT_EQ(effect->transform()->parent(), poolObject->transform());
  EXPECT_EQ(effect->transform()->position(), (Vec3{3, 2, 0}));
  EXPECT_TRUE(effect->activeSelf());
}

}  // namespace
