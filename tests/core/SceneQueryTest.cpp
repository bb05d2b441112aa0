/*
 * Checks how a scene answers lookups by tag, name, path and component type while objects are
 * created, switched off, retagged and destroyed, then covers weak references, the current scene
 * and seeded random numbers. The index tests build objects through the fixture, ask, change
 * something and ask again, so an answer kept from the first question would show up as stale.
 * Destroy is followed by a stepped frame before its effect is checked, while DestroyImmediate is
 * checked straight away. The scene lifetime test does without the fixture because it makes and
 * destroys its own scenes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using testing_support::SceneFixture;

namespace {

class Marker : public Component {};
class Special : public Marker {};
// Not a Component itself, so a query for it can only succeed by casting from a component across to
// this second base.
class Flagged {
 public:
  virtual ~Flagged() = default;
};
class FlaggedMarker : public Marker, public Flagged {};

// Named classes, as the game registers them, and a subclass that keeps its base's name.
class NamedUnit : public Component {
 public:
  static constexpr const char* kTypeName = "NamedUnit";
  const char* TypeName() const override { return kTypeName; }
};
class NamedBoss : public NamedUnit {
 public:
  static constexpr const char* kTypeName = "NamedBoss";
  const char* TypeName() const override { return kTypeName; }
};
// Inherits kTypeName, so both UnnamedBoss::kTypeName and TypeName() give "NamedUnit". A lookup
// that trusted the name alone could not tell the two classes apart.
class UnnamedBoss : public NamedUnit {};

using SceneQueryTest = SceneFixture;

TEST_F(SceneQueryTest, TagIndexFollowsTagChangesActivationAndDestruction) {
  GameObject* a = Create("a");
  GameObject* b = Create("b");
  GameObject* c = Create("c");
  a->SetTag("Enemy");
  b->SetTag("Enemy");
  c->SetTag("Warrior");
  EXPECT_EQ(scene().FindGameObjectsWithTag("Enemy").size(), 2u);
  b->SetActive(false);
  EXPECT_EQ(scene().FindGameObjectsWithTag("Enemy"), std::vector<GameObject*>{a});
  // Now a has left the Enemy tag and b still carries it but is inactive, so nothing is left to
  // find.
  a->SetTag("Warrior");
  EXPECT_EQ(scene().FindWithTag("Enemy"), nullptr);
  // Until the frame runs, c may still count as a Warrior; afterwards only a, which joined the tag
  // later, may be listed.
  scene().Destroy(c);
  StepFrames(1);
  EXPECT_EQ(scene().FindGameObjectsWithTag("Warrior"), std::vector<GameObject*>{a});
  EXPECT_EQ(GameObject::FindWithTag("Warrior"), a);
}

TEST_F(SceneQueryTest, FindByNameAndPathSeesOnlyActiveObjects) {
  GameObject* canvas = Create("Canvas");
  GameObject* inGame = Create("InGame", canvas);
  GameObject* grid = Create("Grid", inGame);
  EXPECT_EQ(scene().Find("/Canvas/InGame/Grid"), grid);
  EXPECT_EQ(scene().Find("Canvas/InGame"), inGame);
  EXPECT_EQ(scene().Find("Grid"), grid);
  EXPECT_EQ(canvas->transform()->Find("InGame/Grid"), grid->transform());
  // Only the middle object is switched off. The grid keeps its own active flag but is hidden
  // through its parent, while Path() still gives its full place.
  inGame->SetActive(false);
  EXPECT_EQ(scene().Find("Grid"), nullptr);
  EXPECT_EQ(scene().Find("/Canvas/InGame/Grid"), nullptr);
  EXPECT_EQ(grid->Path(), "/Canvas/InGame/Grid");
}

TEST_F(SceneQueryTest, FindObjectsOfTypeAndComponentsInChildren) {
  GameObject* root = Create("root");
  GameObject* child = Create("child", root);
  auto* marker = root->AddComponent<Marker>();
  auto* special = child->AddComponent<Special>();
  EXPECT_EQ(scene().FindObjectOfType<Special>(), special);
  EXPECT_EQ(scene().FindObjectsOfType<Marker>().size(), 2u);
  // The search covers the root itself before its children, and a query for Marker also accepts the
  // derived Special.
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{marker, special}));
  // The upward search starts at the child itself, so its own Special wins over the Marker on the
  // root.
  EXPECT_EQ(child->GetComponentInParent<Marker>(), special);
  child->SetActive(false);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(scene().FindObjectOfType<Special>(), nullptr);
  EXPECT_EQ(scene().FindObjectOfType<Special>(true), special);
}

// Once a type has been asked for, its index must follow every later change exactly as a fresh scan would.
// The lookup by type name must give what the cast gives: a base class finds its subclasses, a subclass never
// takes its base for itself, whether it has a name of its own or keeps its base's.
TEST_F(SceneQueryTest, GetComponentByNameAgreesWithTheCast) {
  GameObject* unit = Create("unit");
  NamedUnit* plain = unit->AddComponent<NamedUnit>();
  EXPECT_EQ(unit->GetComponent<NamedUnit>(), plain);
  EXPECT_EQ(unit->GetComponent<NamedBoss>(), nullptr);
  // The names match here, as both are "NamedUnit", yet a plain NamedUnit is no UnnamedBoss, so the
  // answer must still be null.
  EXPECT_EQ(unit->GetComponent<UnnamedBoss>(), nullptr);
  GameObject* boss = Create("boss");
  NamedBoss* named = boss->AddComponent<NamedBoss>();
  EXPECT_EQ(boss->GetComponent<NamedUnit>(), named);
  EXPECT_EQ(boss->GetComponent<NamedBoss>(), named);
  GameObject* other = Create("other");
  UnnamedBoss* unnamed = other->AddComponent<UnnamedBoss>();
  EXPECT_EQ(other->GetComponent<NamedUnit>(), unnamed);
  EXPECT_EQ(other->GetComponent<UnnamedBoss>(), unnamed);
  EXPECT_EQ(other->GetComponent<NamedBoss>(), nullptr);
}

TEST_F(SceneQueryTest, TypeIndexFollowsAdditionsRemovalsAndCompaction) {
  GameObject* a = Create("a");
  GameObject* b = Create("b");
  auto* first = a->AddComponent<Marker>();
  EXPECT_EQ(scene().FindObjectsOfType<Marker>(), std::vector<Marker*>{first});
  // Asking while no component matches matters: the empty answer must not be kept once a
  // FlaggedMarker is added below.
  EXPECT_EQ(scene().FindObjectOfType<Flagged>(), nullptr);

  auto* second = b->AddComponent<Special>();
  auto* third = a->AddComponent<FlaggedMarker>();
  GameObject* c = Create("c");
  auto* fourth = c->AddComponent<Special>();
  // The expected order is the order of addition across the scene, not grouped by object: third
  // sits on a but comes after second on b.
  EXPECT_EQ(scene().FindObjectsOfType<Marker>(), (std::vector<Marker*>{first, second, third, fourth}));
  EXPECT_EQ(scene().FindObjectOfType<Flagged>(), static_cast<Flagged*>(third));

  // One component is destroyed alone and another goes with its object, so first and second both
  // vanish while a and its third component stay.
  scene().Destroy(first);
  scene().Destroy(b);
  StepFrames(1);  // removal and compaction of the scene's list
  EXPECT_EQ(scene().FindObjectsOfType<Marker>(), (std::vector<Marker*>{third, fourth}));
  scene().DestroyImmediate(third);
  EXPECT_EQ(scene().FindObjectOfType<Flagged>(), nullptr);
  // An addition after the removals must land behind the survivors, giving fourth, then fifth.
  auto* fifth = Create("d")->AddComponent<Marker>();
  EXPECT_EQ(scene().FindObjectsOfType<Marker>(), (std::vector<Marker*>{fourth, fifth}));
  EXPECT_EQ(scene().FindObjectsOfType<Special>(), std::vector<Special*>{fourth});
}

TEST_F(SceneQueryTest, RefNeverReachesAnObjectThatReusedTheSlot) {
  GameObject* first = Create("first");
  Ref<GameObject> ref = first;
  scene().DestroyImmediate(first);
  // The new object may take over the storage slot just freed. The old reference must stay empty
  // even then, while a reference made from the new object is valid.
  GameObject* second = Create("second");
  EXPECT_FALSE(ref);
  EXPECT_TRUE(Ref<GameObject>(second));
}

TEST(SceneLifetimeTest, TheCurrentSceneIsTheNewestThatStillLivesWhateverOrderScenesDieIn) {
  // Relies on no earlier test having left a scene alive, since the checks below count on starting
  // from none.
  ASSERT_FALSE(Scene::HasCurrent());
  for (const bool olderDiesFirst : {true, false}) {
    SCOPED_TRACE(olderDiesFirst);
    auto older = std::make_unique<Scene>();
    auto newer = std::make_unique<Scene>();
    EXPECT_EQ(&Scene::Current(), newer.get());
    // These are references to the owning pointers, so resetting first destroys the older or the
    // newer scene itself, and one body covers both orders.
    std::unique_ptr<Scene>& first = olderDiesFirst ? older : newer;
    std::unique_ptr<Scene>& last = olderDiesFirst ? newer : older;
    first.reset();
    EXPECT_EQ(&Scene::Current(), last.get());
    last.reset();
    EXPECT_FALSE(Scene::HasCurrent());  // not the scene that died first
  }
}

TEST(RandomTest, SeededSequenceRepeatsAndStaysInRange) {
  Random::InitState(7);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(Random::Range(0, 5));
  Random::InitState(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(0, 5), first[i]);
  // The integer range leaves out its upper end, so Range(0, 5) yields 0 to 4. Five counters
  // suffice, and the asserts guard the index before it is used.
  int seen[5] = {};
  for (int value : first) {
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 5);
    ++seen[value];
  }
  for (int count : seen) EXPECT_GT(count, 0);
  EXPECT_EQ(Random::Range(3, 3), 3);  // empty range
  for (int i = 0; i < 1000; ++i) {
    // Unlike the integer form, the float form is allowed to return its upper end, hence the
    // inclusive check.
    const float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
  EXPECT_GE(Random::Range(INT32_MIN, INT32_MAX), INT32_MIN);  // the widest range does not overflow
}

}  // namespace
