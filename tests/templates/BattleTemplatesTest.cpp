// The battle's templates: every warrior, enemy, projectile and effect the data documents lead to builds with
// the parts the battle code reaches for, its tag, and references that land inside the copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Components.h"
#include "game/Types.h"
#include "game/battle/DamageFadeToWhite.h"
#include "game/battle/DropCoinEffectController.h"
#include "game/battle/EnemyController.h"
#include "game/battle/HitEffectParticleController.h"
#include "game/battle/ProjectileController.h"
#include "game/battle/WarriorController.h"
#include "game/presentation/FaceMoveDirection.h"
#include "game/presentation/SortingLayerBaseOnYAxis.h"
#include "game/presentation/WalkBob.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Two tests read this list: each entry must build as an enemy, and each bow or catapult entry must
// also have a projectile. Adding such a shooter changes the total that
// EveryShooterHasItsProjectile expects.
const std::vector<std::string> kEnemies = {"enemy_sword_goblin",  "enemy_sword_wolf",    "enemy_bow_skeleton",
                                           "enemy_catapult_ogre", "enemy_potion_shaman", "enemy_shield_golem",
                                           "boss_sword_warlord"};

bool Shoots(const std::string& id) {
  // An id without a known type gives an empty optional, which equals neither value, so the answer
  // is false.
  const std::optional<WarriorType> type = UnitTypeFromId(id);
  return type == WarriorType::Bow || type == WarriorType::Catapult;
}

// Climbs the parent chain from the part until it meets the root. The root counts as inside itself,
// and a null part gives false, so callers may pass an unset reference.
bool Inside(const GameObject& root, const GameObject* part) {
  for (const Transform* at = part ? part->transform() : nullptr; at != nullptr; at = at->parent()) {
    if (at == root.transform()) return true;
  }
  return false;
}

class BattleTemplatesTest : public testing_support::SceneFixture {
 protected:
  void SetUp() override {
    RegisterEngineComponents();
    RegisterGameComponents();
    // The source tree's templates are enough for checking structure. The drawing-order test
    // switches to the build's copy because it needs the pictures as well.
    Resources::SetRoot(fs::path(SATCHEL_SOURCE_DIR) / "assets");
  }
  void TearDown() override {
    // Checking the log here applies the rule to every test of the fixture, including one that
    // stopped early.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << "templates build quietly";
    Resources::SetRoot({});
  }

  GameObject* Build(const std::string& resource) {
    const auto prefab = Resources::LoadTemplate(resource);
    // Null is passed on so that the caller's ASSERT_NE fails under its own trace, which names the
    // id.
    if (prefab == nullptr) return nullptr;
    return InstantiateOrThrow(*prefab);
  }

  // What warriors and enemies share: the agent that walks without turning, the kinematic body, the attack
  // pose, the flash over the art, y-sorting and the walking look.
  template <typename Unit>
  void ExpectUnitParts(const GameObject& unit, const Unit& controller) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's later
    // checks still run.
    const auto* agent = unit.GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FALSE(agent->updateRotation);
    EXPECT_FALSE(agent->updateUpAxis);
    // The bounds keep the agent's footprint plausible without fixing a value for each unit.
    EXPECT_GT(agent->radius, 0.2f);
    EXPECT_LT(agent->radius, 1.0f);
    ASSERT_NE(unit.GetComponent<Rigidbody2D>(), nullptr);
    const auto* animator = unit.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    const auto* facing = unit.GetComponent<FaceMoveDirection>();
    // Checking for null is not enough: a reference left pointing outside the copy would turn some
    // other object, so it must also land under this unit.
    ASSERT_TRUE(facing && facing->facing && Inside(unit, facing->facing->gameObject()));
    bool attackPose = false;
    for (const AnimatorState& state : animator->states()) {
      if (state.name != "isAttacking") continue;
      // The flag records that the pose was seen. Without it a unit lacking the state would pass,
      // since the direction check below would never run.
      attackPose = true;
      // The pose sits below the mirrored part, so a lunge written towards the art's rest direction always
      // goes at the target.
      EXPECT_EQ(state.position.x > 0, facing->facesRightAtRest) << "the lunge goes forward";
    }
    EXPECT_TRUE(attackPose);
    EXPECT_TRUE(animator->visual && Inside(unit, animator->visual->gameObject()));
    const auto* flash = unit.GetComponentInChildren<DamageFadeToWhite>(true);
    ASSERT_NE(flash, nullptr);
    ASSERT_FALSE(flash->spriteRenderers.empty());
    for (const auto& overlay : flash->spriteRenderers) {
      ASSERT_TRUE(overlay && Inside(unit, overlay->gameObject()));
      // Alpha must be exactly 0, or the flash would tint the art of a unit that was never hit.
      EXPECT_EQ(overlay->color.a, 0) << "the overlay is invisible until a hit";
    }
    EXPECT_NE(unit.GetComponent<SortingLayerBaseOnYAxis>(), nullptr);
    const auto* bob = unit.GetComponent<WalkBob>();
    ASSERT_TRUE(bob && bob->bob && Inside(unit, bob->bob->gameObject()));
    // The bar: a holder above the head with a filler below it.
    ASSERT_TRUE(controller.HPBar_Holder && Inside(unit, controller.HPBar_Holder.Get()));
    // The filler is looked for under the holder and not just under the unit, so that the bar moves
    // and hides as one piece.
    ASSERT_TRUE(controller.HPBarFiller && Inside(*controller.HPBar_Holder, controller.HPBarFiller.Get()));
    EXPECT_GT(controller.HPBar_Holder->transform()->localPosition().y, 0.4f);
    const std::string& id = controller.warriorID;
    // This compares both ways: a shooter without a spawn point fails, and so does a melee unit
    // that has one.
    EXPECT_EQ(static_cast<bool>(controller.projectileSpawnPoint), Shoots(id)) << "only shooters shoot";
    if (controller.projectileSpawnPoint) {
      EXPECT_TRUE(Inside(unit, controller.projectileSpawnPoint.Get()));
    }
    if (UnitTypeFromId(id) == WarriorType::Potion) {
      EXPECT_NE(unit.GetComponentInChildren<ParticleSystem>(true), nullptr) << "healers glow when they heal";
    }
  }
};

TEST_F(BattleTemplatesTest, EveryWarriorBuildsAsABattleUnit) {
  // Walking all enum values means that a new type or tier fails here until its template exists.
  for (const WarriorType type : AllValues<WarriorType>()) {
    for (const WarriorTier tier : AllValues<WarriorTier>()) {
      const std::string id = MakeWarriorId(tier, type);
      SCOPED_TRACE(id);
      GameObject* unit = Build("Prefabs/Warriors/" + id);
      ASSERT_NE(unit, nullptr);
      EXPECT_EQ(unit->tag(), "Warrior");
      const auto* controller = unit->GetComponent<WarriorController>();
      ASSERT_NE(controller, nullptr);
      // The id builds the resource name and must also be stored in the controller, which catches a
      // template copied from another unit and not renamed.
      EXPECT_EQ(controller->warriorID, id);
      ExpectUnitParts(*unit, *controller);
      // Each type and tier has its own art.
      const auto* body = unit->transform()->Find("Facing/Pose/Bob/Body");
      ASSERT_NE(body, nullptr);
      EXPECT_EQ(body->gameObject()->GetComponent<SpriteRenderer>()->spritePath, "Sprites/Units/" + id);
      // Each unit is removed before the next is built, so only one stands in the scene at a time.
      scene().DestroyImmediate(unit);
    }
  }
}

TEST_F(BattleTemplatesTest, EveryEnemyAndTheBossBuild) {
  for (const std::string& id : kEnemies) {
    SCOPED_TRACE(id);
    GameObject* unit = Build("Prefabs/Enemies/" + id);
    ASSERT_NE(unit, nullptr);
    const auto* controller = unit->GetComponent<EnemyController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->warriorID, id);
    // The id's prefix decides what is expected: "boss_sword_warlord" must have isBoss set and the
    // tag Enemy_Boss, while "enemy_sword_wolf" must have neither.
    const bool boss = id.starts_with("boss_");
    EXPECT_EQ(controller->isBoss, boss);
    EXPECT_EQ(unit->tag(), boss ? "Enemy_Boss" : "Enemy");
    ExpectUnitParts(*unit, *controller);
    // Together with the lunge check in ExpectUnitParts, this means an enemy's attack pose may not
    // have a positive x.
    EXPECT_FALSE(unit->GetComponent<FaceMoveDirection>()->facesRightAtRest) << "enemies come from the right";
    if (boss) {
      // Only the boss is required to have a walking pose, so the search runs inside this branch.
      bool walkPose = false;
      for (const AnimatorState& state : unit->GetComponent<Animator>()->states())
        walkPose |= state.name == "isWalking";
      EXPECT_TRUE(walkPose);
      const auto* body = unit->transform()->Find("Facing/Pose/Bob/Body");
      EXPECT_GT(body->gameObject()->GetComponent<SpriteRenderer>()->size.x, 1.2f) << "the boss stands taller";
    }
    scene().DestroyImmediate(unit);
  }
}

TEST_F(BattleTemplatesTest, EveryShooterHasItsProjectile) {
  std::vector<std::string> shooters;
  for (const WarriorTier tier : AllValues<WarriorTier>()) {
    shooters.push_back(MakeWarriorId(tier, WarriorType::Bow));
    shooters.push_back(MakeWarriorId(tier, WarriorType::Catapult));
  }
  for (const std::string& id : kEnemies)
    if (Shoots(id)) shooters.push_back(id);
  // Two of the listed enemies shoot, the skeleton and the ogre. The other six are a bow and a
  // catapult for each of three tiers. The exact count guards against an id that is no longer
  // recognised and would quietly drop out.
  ASSERT_EQ(shooters.size(), 8u);
  for (const std::string& id : shooters) {
    SCOPED_TRACE(id);
    // The name comes from the shooter's id, so "enemy_bow_skeleton" needs
    // "Prefabs/Projectiles/enemy_bow_skeleton_projectile".
    GameObject* shot = Build("Prefabs/Projectiles/" + id + "_projectile");
    ASSERT_NE(shot, nullptr);
    const auto* controller = shot->GetComponent<ProjectileController>();
    ASSERT_NE(controller, nullptr);
    // This one flag picks the expected flight, the need for a height and the picture, so the three
    // cannot disagree.
    const bool arc = UnitTypeFromId(id) == WarriorType::Catapult;
    EXPECT_EQ(controller->isParabolic, arc) << "catapults lob, bows shoot straight";
    if (arc) {
      EXPECT_GT(controller->height, 0.5f);
    }
    const auto* art = shot->GetComponentInChildren<SpriteRenderer>();
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->spritePath, arc ? "Sprites/Projectiles/Stone" : "Sprites/Projectiles/Arrow");
    scene().DestroyImmediate(shot);
  }
}

TEST_F(BattleTemplatesTest, EffectsBuildWithTheirTimersAndDrops) {
  for (const char* burst : {"Prefabs/Effects/DamageEffect", "Prefabs/Effects/DieEffect"}) {
    SCOPED_TRACE(burst);
    GameObject* effect = Build(burst);
    ASSERT_NE(effect, nullptr);
    const auto* particles = effect->GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->playOnAwake);
    const auto* lifetime = effect->GetComponent<HitEffectParticleController>();
    ASSERT_NE(lifetime, nullptr);
    // An object removed after 0.5 seconds would cut off particles that live for 0.8; equal times
    // are accepted.
    EXPECT_GE(lifetime->timeToDestroy, particles->lifetime) << "the object outlives its particles";
    scene().DestroyImmediate(effect);
  }
  for (const char* drop : {"Prefabs/Effects/CoinDropped", "Prefabs/Effects/FoodDropped"}) {
    SCOPED_TRACE(drop);
    GameObject* effect = Build(drop);
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->GetComponent<DropCoinEffectController>(), nullptr);
    EXPECT_NE(effect->GetComponentInChildren<SpriteRenderer>(), nullptr);
    scene().DestroyImmediate(effect);
  }
  // The heal effect is held only to having particles on its root, with no timer required. It is
  // left in place and goes with the scene.
  GameObject* heal = Build("Prefabs/Effects/HealEffect");
  ASSERT_NE(heal, nullptr);
  EXPECT_NE(heal->GetComponent<ParticleSystem>(), nullptr);
}

TEST_F(BattleTemplatesTest, LowerUnitsDrawInFrontAndEachBarOverItsOwnBody) {
  // The units start here and measure their bodies from their pictures: the build's copy has the sprites.
  Resources::SetRoot(fs::path(SATCHEL_BINARY_DIR) / "assets");
  // One warrior and one enemy are used, so the order is shown to hold across both kinds of unit.
  GameObject* upper = Build("Prefabs/Warriors/warrior_sword_common");
  GameObject* lower = Build("Prefabs/Enemies/enemy_sword_goblin");
  ASSERT_TRUE(upper && lower);
  upper->transform()->SetPosition({0, 1.0f, 0});
  lower->transform()->SetPosition({0.2f, 0.9f, 0});
  // The orders are read only after stepping, because they are worked out from the new positions
  // while frames run.
  StepFrames(2);
  // The lookup is not checked for null, so the path must name an existing child that has a
  // SpriteRenderer.
  const auto orderOf = [](const GameObject* unit, const char* path) {
    return unit->transform()->Find(path)->gameObject()->GetComponent<SpriteRenderer>()->sortingOrder;
  };
  for (const GameObject* unit : {upper, lower}) {
    EXPECT_LT(orderOf(unit, "Facing/Pose/Bob/Body"), orderOf(unit, "Facing/Pose/Bob/Flash"));
    EXPECT_LT(orderOf(unit, "Facing/Pose/Bob/Flash"), orderOf(unit, "HPBar/Back"));
    // These comparisons chain into body, flash, bar back, bar fill. The body is thus the rearmost
    // of the four and the fill the foremost, which the comparisons between the two units rely on.
    EXPECT_LT(orderOf(unit, "HPBar/Back"), orderOf(unit, "HPBar/Filler/Fill"));
  }
  // A tenth of a unit lower is drawn over, body and bar alike.
  EXPECT_GT(orderOf(lower, "Facing/Pose/Bob/Body"), orderOf(upper, "HPBar/Filler/Fill"));
  // The units follow their height as they walk.
  lower->transform()->SetPosition({0.2f, 1.5f, 0});
  StepFrames(2);
  // At 1.5 against 1.0 the unit called lower is now the higher one, so it must be behind. Its
  // foremost part is compared with the other's rearmost, which shows that the two stacks do not
  // interleave.
  EXPECT_LT(orderOf(lower, "HPBar/Filler/Fill"), orderOf(upper, "Facing/Pose/Bob/Body"));
}

}  // namespace
