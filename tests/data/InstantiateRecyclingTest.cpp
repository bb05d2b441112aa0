// Shots and effects are made from templates and destroyed all battle long, in storage that earlier objects
// gave back. A made object must still be new in every way its users can see.
#include <gtest/gtest.h>

#include <string>

#include "engine/EngineComponents.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/MethodVisitor.h"
#include "engine/core/ObjectStorage.h"
#include "engine/core/Scene.h"
#include "engine/core/SpareBuffers.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using testing_support::SceneFixture;

namespace {

// Declares a long text field directly and another through a setter, and keeps private state of its own.
class Shot : public Component {
 public:
  static constexpr const char* kTypeName = "Shot";
  const char* TypeName() const override { return kTypeName; }
  // A visitor works on a copy of the label, and the setter runs only if the copy came back
  // changed. Visitors that merely look at the fields therefore cause no side effects.
  void Fields(FieldVisitor& visitor) override {
    visitor.Field("speed", speed);
    visitor.Field("impactSound", impactSound);
    std::string label = _label;
    visitor.Field("label", label);
    if (label != _label) SetLabel(label);
  }
  // Makes Explode callable by name, which the delayed Invoke in the first test needs; the base
  // class adds its own methods first.
  void Methods(MethodVisitor& visitor) override {
    Component::Methods(visitor);
    visitor.Method("Explode", &Shot::Explode);
  }
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void Start() override { ++starts; }
  void SetLabel(const std::string& label) {
    _label = label;
    ++labelSets;
    ++labelSetsByAll;
  }
  void Explode() { ++explosions; }
  // Never ends by itself and counts once per resumed frame, so a routine that outlived its
  // component would show in flightFrames.
  Routine Fly() {
    for (;;) {
      ++flightFrames;
      co_await NextFrame();
    }
  }

  float speed = 1;
  std::string impactSound;
  int awakes = 0, enables = 0, starts = 0, labelSets = 0, explosions = 0, flightFrames = 0;
  // Shared by all shots, so it can still be read after a shot is destroyed. It carries over
  // between tests, so only differences in it mean anything.
  static inline int labelSetsByAll = 0;

 private:
  std::string _label;
};

// Builds the template from JSON text with the given speed and sprite. The texts are long on
// purpose, so that they need heap buffers that can be recycled. The path passed to Parse is the
// same for every call, whatever the values.
std::shared_ptr<const Template> ShotTemplate(float speed, const char* sprite) {
  return Template::Parse(std::string(R"({"name": "Arrow_projectile_long_name", "tag": "Projectile_of_the_bow",
      "components": [{"type": "SpriteRenderer", "sprite": ")") +
                             sprite + R"(", "sortingOrder": 5},
                     {"type": "Shot", "speed": )" +
                             std::to_string(speed) +
                             R"(, "impactSound": "Sounds/Effects/arrow_impact_on_wood",
                      "label": "a label longer than any short text"}]})",
                         "Prefabs/Projectiles/Arrow_projectile", {});
}

class InstantiateRecyclingTest : public SceneFixture {
 protected:
  // Both component types must be known by name before a template that mentions them can be
  // instantiated.
  InstantiateRecyclingTest() {
    RegisterEngineComponents();
    ComponentRegistry::Register<Shot>();
  }
};

TEST_F(InstantiateRecyclingTest, AnObjectMadeInRecycledStorageIsNewInEveryWay) {
  const auto shot = ShotTemplate(4, "Sprites/Projectiles/arrow_of_the_longbow");
  GameObject* first = Instantiate(*shot);
  Shot* firstShot = first->GetComponent<Shot>();
  // Weak handles are taken while the object lives, to be tested after its destruction and again
  // once its storage is in use by another.
  const Ref<GameObject> oldObject = first;
  const Ref<Shot> oldShot = firstShot;
  const Ref<Transform> oldTransform = first->transform();
  // The first user changes everything it can.
  StepFrames(1);
  (void)firstShot->StartCoroutine(firstShot->Fly());
  firstShot->Invoke("Explode", 10);
  firstShot->speed = 99;
  firstShot->impactSound = "changed";
  firstShot->SetLabel("changed as well");
  // A value no fresh shot would have, so leftover memory is noticed.
  firstShot->flightFrames = 50;
  first->name = "renamed by its user";
  first->SetTag("Spent");
  first->transform()->SetLocalPosition({7, 8, 0});
  first->GetComponent<SpriteRenderer>()->spritePath = "Sprites/elsewhere";
  // Read after the last deliberate SetLabel and before the destruction, so any difference comes
  // from tearing the object down.
  const int labelSetsBefore = Shot::labelSetsByAll;
  scene().Destroy(first);
  StepFrames(1);
  ASSERT_FALSE(oldObject);
  ASSERT_FALSE(oldShot);
  ASSERT_FALSE(oldTransform);
  EXPECT_EQ(Shot::labelSetsByAll, labelSetsBefore) << "giving the buffers back ran no setter";

  // Both counts are taken after the frame that completed the destruction and before the second
  // object is made, so their drop measures what that object reused.
  const size_t freeBlocks = ObjectStorage::FreeBlockCount();
  const size_t spareTexts = SpareBuffers<std::string>::Count();
  GameObject* second = Instantiate(*shot);
  Shot* secondShot = second->GetComponent<Shot>();
  // The four blocks are the object, its transform, the SpriteRenderer and the Shot.
  EXPECT_EQ(ObjectStorage::FreeBlockCount(), freeBlocks - 4) << "object, transform and components reused";
  EXPECT_LT(SpareBuffers<std::string>::Count(), spareTexts) << "the long texts reused buffers";
  EXPECT_FALSE(oldObject) << "handles to the old object stay dead";
  EXPECT_FALSE(oldShot);
  EXPECT_EQ(second->name, "Arrow_projectile_long_name");
  EXPECT_EQ(second->tag(), "Projectile_of_the_bow");
  EXPECT_EQ(scene().FindWithTag("Spent"), nullptr);
  EXPECT_EQ(scene().FindWithTag("Projectile_of_the_bow"), second);
  EXPECT_EQ(second->transform()->localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(second->GetComponent<SpriteRenderer>()->spritePath, "Sprites/Projectiles/arrow_of_the_longbow");
  EXPECT_EQ(secondShot->speed, 4);
  EXPECT_EQ(secondShot->impactSound, "Sounds/Effects/arrow_impact_on_wood");
  // Exactly one call proves two things: a leftover label equal to the template's would have
  // skipped the setter and given 0, and a leftover counter would have given more than 1.
  EXPECT_EQ(secondShot->labelSets, 1);
  EXPECT_EQ(secondShot->flightFrames, 0);
  EXPECT_FALSE(secondShot->IsInvoking());
  // Awake and OnEnable have already run when Instantiate returns, while Start waits for a frame,
  // so it is still 0 here and 1 after the stepping below.
  EXPECT_EQ(secondShot->awakes, 1);
  EXPECT_EQ(secondShot->enables, 1);
  EXPECT_EQ(secondShot->starts, 0);
  StepFrames(20);
  EXPECT_EQ(secondShot->starts, 1);
  EXPECT_EQ(secondShot->explosions, 0) << "the old user's delayed call died with it";
  EXPECT_EQ(secondShot->flightFrames, 0) << "so did its routine";
}

TEST_F(InstantiateRecyclingTest, ATemplateChangedMeanwhileBuildsItsNewValues) {
  // The template is a temporary that is gone by the end of this statement, before the frame that
  // completes the destruction. The object must not need it any more.
  scene().Destroy(Instantiate(*ShotTemplate(4, "Sprites/Projectiles/arrow_of_the_longbow")));
  StepFrames(1);
  // Same name and path as the first template but other values, so anything remembered under those
  // would bring back the old speed or sprite.
  const auto changed = ShotTemplate(9, "Sprites/Projectiles/bolt_of_the_crossbow");
  GameObject* made = Instantiate(*changed);
  EXPECT_EQ(made->GetComponent<Shot>()->speed, 9);
  EXPECT_EQ(made->GetComponent<SpriteRenderer>()->spritePath, "Sprites/Projectiles/bolt_of_the_crossbow");
}

TEST_F(InstantiateRecyclingTest, ManyObjectsAliveAtOnceEachGetTheirOwnStorage) {
  const auto shot = ShotTemplate(4, "Sprites/Projectiles/arrow_of_the_longbow");
  std::vector<GameObject*> wave;
  // The second and third rounds can draw on what the earlier ones gave back, so both new and
  // recycled storage are tried.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 50; ++i) wave.push_back(Instantiate(*shot));
    // All objects are written before any is read: if two shared storage, the later number would
    // overwrite the earlier one and the second loop would find it.
    for (size_t i = 0; i < wave.size(); ++i)
      wave[i]->GetComponent<Shot>()->flightFrames = static_cast<int>(i);
    for (size_t i = 0; i < wave.size(); ++i)
      ASSERT_EQ(wave[i]->GetComponent<Shot>()->flightFrames, static_cast<int>(i)) << "no two share storage";
    for (GameObject* object : wave) scene().Destroy(object);
    // The pointers are dropped before the frame in which their objects go away.
    wave.clear();
    StepFrames(1);
  }
  EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST(ObjectStorageTest, ReusesAFreedBlockOnlyForObjectsOfItsSize) {
  // Storage is raw memory without an object in it, and the caller has to pass a size again when
  // freeing, as that selects the class the block returns to.
  void* block = ObjectStorage::Allocate(100);
  ObjectStorage::Free(block, 100);
  void* sameClass = ObjectStorage::Allocate(112);  // sizes step by 16 bytes: 100 and 112 share a class
  EXPECT_EQ(sameClass, block);
  ObjectStorage::Free(sameClass, 112);
  void* otherClass = ObjectStorage::Allocate(200);
  EXPECT_NE(otherClass, block);
  // 97 rounds up to 112 just as 100 does, so the waiting block fits. The request for 200 in
  // between belongs to the class ending at 208 and left it alone.
  EXPECT_EQ(ObjectStorage::Allocate(97), block);
  void* large = ObjectStorage::Allocate(ObjectStorage::kLargestRecycled + 1);
  // Counted while the large block is still held, so freeing it would raise the number if it were
  // kept.
  const size_t waiting = ObjectStorage::FreeBlockCount();
  ObjectStorage::Free(large, ObjectStorage::kLargestRecycled + 1);
  EXPECT_EQ(ObjectStorage::FreeBlockCount(), waiting) << "large blocks go back to the heap";
  ObjectStorage::Free(block, 97);
  ObjectStorage::Free(otherClass, 200);
}

}  // namespace
