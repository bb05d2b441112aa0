#include <gtest/gtest.h>

#include <map>

#include "engine/EngineComponents.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneFile.h"
#include "engine/data/Template.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using testing_support::SceneFixture;

namespace {

// A component with one of each kind of field; Awake records what its references were by then.
class Gun : public Component {
 public:
  static constexpr const char* kTypeName = "Gun";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& v) override {
    v.Field("damage", damage);
    v.Field("label", label);
    v.Field("tint", tint);
    v.Field("muzzle", muzzle);
    v.Field("spares", spares);
    v.Field("owner", owner);
  }
  void Awake() override { muzzleAtAwake = static_cast<bool>(muzzle); }
  float damage = 1;
  std::string label = "gun";
  Color tint;
  Ref<Transform> muzzle;
  std::vector<Ref<GameObject>> spares;
  Ref<GameObject> owner;
  bool muzzleAtAwake = false;
};

class TemplateTest : public SceneFixture {
 protected:
  TemplateTest() {
    engine::RegisterEngineComponents();
    ComponentRegistry::Register<Gun>();
  }
  std::shared_ptr<const Template> Parse(const std::string& text) {
    return Template::Parse(text, "Prefabs/Test", [this](std::string_view path) -> std::optional<std::string> {
      auto found = files.find(std::string(path));
      if (found == files.end()) return std::nullopt;
      return found->second;
    });
  }
  std::map<std::string, std::string> files;
};

TEST_F(TemplateTest, ExtendsChainAndChildReferencesGiveIndependentCopies) {
  files["Prefabs/Base"] = R"({"name": "Base", "tag": "Warrior",
    "components": [{"type": "Gun", "damage": 2, "label": "base", "muzzle": "Arm/Muzzle"}],
    "children": [{"name": "Arm", "children": [{"name": "Muzzle", "transform": {"position": [0.5, 0]}}]}]})";
  files["Prefabs/Middle"] = R"({"extends": "Prefabs/Base", "name": "Middle",
    "components": [{"type": "Gun", "damage": 5}]})";
  auto shooter = Parse(R"({"extends": "Prefabs/Middle", "name": "Shooter",
    "components": [{"type": "Gun", "tint": "#FF000080", "spares": ["Arm", "."]}],
    "children": [{"name": "Arm", "transform": {"position": [1, 0]}}]})");

  GameObject* first = Instantiate(*shooter, Vec3{10, 0, 0}, Vec3{});
  GameObject* second = Instantiate(*shooter, Vec3{-10, 0, 0}, Vec3{});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  for (GameObject* copy : {first, second}) {
    auto* gun = copy->GetComponent<Gun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(copy->name, "Shooter");
    EXPECT_EQ(copy->tag(), "Warrior");
    EXPECT_FLOAT_EQ(gun->damage, 5);  // the middle template overrides the base
    EXPECT_EQ(gun->label, "base");    // the rest of the base's fields stay
    EXPECT_NEAR(gun->tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_TRUE(gun->muzzleAtAwake);                         // resolved before Awake
    EXPECT_TRUE(gun->muzzle->IsChildOf(copy->transform()));  // inside its own copy
    ASSERT_EQ(gun->spares.size(), 2u);
    EXPECT_EQ(gun->spares[1].Get(), copy);
    EXPECT_EQ(copy->transform()->childCount(), 1);  // "Arm" merged by name, not appended
  }
  EXPECT_NEAR(first->GetComponent<Gun>()->muzzle->position().x, 11.5f, 1e-5f);
  EXPECT_NEAR(second->GetComponent<Gun>()->muzzle->position().x, -8.5f, 1e-5f);
  first->GetComponent<Gun>()->damage = 99;
  EXPECT_FLOAT_EQ(second->GetComponent<Gun>()->damage, 5);
}

TEST_F(TemplateTest, FailuresNameTheFileAndThePlaceAndLeaveNothing) {
  struct Case {
    const char* document;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"name": "A", "components": [{"type": "Laser"}]})",
       "Prefabs/Test: /A.components[0]: unknown component type 'Laser'"},
      {R"({"name": "A", "components": [{"type": "Gun", "damgae": 3}]})",
       "Prefabs/Test: /A [Gun]: unknown field 'damgae'"},
      {R"({"name": "A", "components": [{"type": "Gun", "damage": "x"}]})",
       "Prefabs/Test: /A [Gun].damage: expected a number"},
      {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Gun", "muzzle": "Nope"}]}]})",
       "Prefabs/Test: /A/B [Gun].muzzle: reference 'Nope' resolves to nothing"},
      {R"({"name": "A", "colour": 1})", "Prefabs/Test: /A: unknown key 'colour'"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.document);
    LogCapture capture;
    EXPECT_EQ(Instantiate(*Parse(test.document)), nullptr);
    EXPECT_TRUE(capture.Contains(test.expected, LogLevel::Error))
        << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
    EXPECT_EQ(scene().ObjectCount(), 0u);
  }
  EXPECT_THROW(Parse(R"({"extends": "Prefabs/Missing"})"), TemplateError);
  EXPECT_THROW(Parse("{\"name\": "), TemplateError);
  files["Prefabs/Loop"] = R"({"extends": "Prefabs/Loop"})";
  EXPECT_THROW(Parse(R"({"extends": "Prefabs/Loop"})"), TemplateError);
}

TEST_F(TemplateTest, InstantiatingALiveObjectCopiesFieldsAndRemapsInnerReferences) {
  GameObject* outside = Create("Outside");
  GameObject* original = Create("Original");
  GameObject* muzzle = Create("Muzzle", original);
  auto* gun = original->AddComponent<Gun>();
  gun->damage = 7;
  gun->muzzle = muzzle->transform();
  gun->owner = outside;
  original->transform()->SetLocalPosition({3, 4, 0});

  GameObject* copy = Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<Gun>();
  EXPECT_FLOAT_EQ(copied->damage, 7);
  EXPECT_EQ(copied->muzzle.Get(), copy->transform()->Find("Muzzle"));
  EXPECT_EQ(copied->owner.Get(), outside);  // references out of the tree stay as they were
  EXPECT_EQ(copy->transform()->localPosition(), (Vec3{3, 4, 0}));
}

TEST_F(TemplateTest, SceneFilesResolveReferencesAcrossTopLevelObjects) {
  const auto tops = SceneFile::Build(scene(), R"({"objects": [
      {"name": "Canvas", "children": [{"name": "InGame", "children": [{"name": "Grid"}]}]},
      {"name": "Manager", "components": [{"type": "Gun", "owner": "/Canvas/InGame/Grid"}]}]})",
                                     "Scenes/Test");
  ASSERT_EQ(tops.size(), 2u);
  EXPECT_EQ(tops[1]->GetComponent<Gun>()->owner.Get(), scene().Find("/Canvas/InGame/Grid"));
}

}  // namespace
