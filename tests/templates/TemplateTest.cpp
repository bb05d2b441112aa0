/*
 * Tests how JSON templates and scene files become live objects, and how live objects are copied.
 * Template::Parse reads the text and follows its extends entries, throwing TemplateError when that
 * fails; Instantiate then builds the tree, and on failure logs an error, returns null and leaves
 * no objects behind. The Gun component supplies fields of several kinds, among them references
 * that must resolve inside each copy. Further tests cover scene files, extends loops, and the
 * limits on depth, object count and text length.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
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
  // The strings are the keys a template may set on a Gun; other keys are refused as unknown.
  // muzzleAtAwake is left out, so only Awake writes it.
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
  // Parses under the name Prefabs/Test, which is the prefix of the expected messages. Templates
  // named by extends are looked up in files instead of on disk, so a test has to fill files before
  // it calls Parse. A path that is not in the map gives nullopt, which makes Parse throw.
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
  // Three levels merge here: Base supplies the label and muzzle, Middle the damage, and Shooter
  // the tint and spares. Shooter's Arm only moves the inherited Arm, whose Muzzle child stays.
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
    // The last two hex digits are the alpha: 80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(gun->tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_TRUE(gun->muzzleAtAwake);                         // resolved before Awake
    EXPECT_TRUE(gun->muzzle->IsChildOf(copy->transform()));  // inside its own copy
    ASSERT_EQ(gun->spares.size(), 2u);
    // The path "." means the object that holds the component, here the copy itself.
    EXPECT_EQ(gun->spares[1].Get(), copy);
    EXPECT_EQ(copy->transform()->childCount(), 1);  // "Arm" merged by name, not appended
  }
  // The copy's 10, the Arm's 1 and the Muzzle's 0.5 add up to 11.5; for the second copy, -10 + 1 +
  // 0.5 gives -8.5.
  EXPECT_NEAR(first->GetComponent<Gun>()->muzzle->position().x, 11.5f, 1e-5f);
  EXPECT_NEAR(second->GetComponent<Gun>()->muzzle->position().x, -8.5f, 1e-5f);
  // Changing one copy must not show in the other, which would happen if they shared field storage.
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
    // A new capture for each case, so a message from an earlier case cannot satisfy this one.
    LogCapture capture;
    EXPECT_EQ(Instantiate(*Parse(test.document)), nullptr);
    EXPECT_TRUE(capture.Contains(test.expected, LogLevel::Error))
        << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
    // Objects made before the error was found must be gone again. In the /A/B case the bad
    // reference sits on a child.
    EXPECT_EQ(scene().ObjectCount(), 0u);
  }
  // From here on the errors arise while the text is read and its extends chain is followed, so
  // Parse itself throws and Instantiate is never reached.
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
  // The reference must lead to the copy's own Muzzle child; still pointing at the source's muzzle
  // would tie the two objects together.
  EXPECT_EQ(copied->muzzle.Get(), copy->transform()->Find("Muzzle"));
  EXPECT_EQ(copied->owner.Get(), outside);  // references out of the tree stay as they were
  EXPECT_EQ(copy->transform()->localPosition(), (Vec3{3, 4, 0}));
}

TEST_F(TemplateTest, SceneFilesResolveReferencesAcrossTopLevelObjects) {
  // A path with a leading slash starts at the top of the scene, so Manager can refer to an object
  // under Canvas, a separate top-level object.
  const auto tops = SceneFile::Build(scene(), R"({"objects": [
      {"name": "Canvas", "children": [{"name": "InGame", "children": [{"name": "Grid"}]}]},
      {"name": "Manager", "components": [{"type": "Gun", "owner": "/Canvas/InGame/Grid"}]}]})",
                                     "Scenes/Test");
  ASSERT_EQ(tops.size(), 2u);
  EXPECT_EQ(tops[1]->GetComponent<Gun>()->owner.Get(), scene().Find("/Canvas/InGame/Grid"));
}

TEST_F(TemplateTest, AChildThatExtendsATemplateResolvesItsReferencesFromItself) {
  // Row/Button is written relative to Screen. Once Screen is placed under Canvas/Menu, the path
  // must still be followed from Screen, because neither Canvas nor Menu has a Row child.
  files["Prefabs/Screen"] = R"({"name": "Screen", "components": [{"type": "Gun", "muzzle": "Row/Button"}],
    "children": [{"name": "Row", "children": [{"name": "Button"}]}]})";
  auto page = Parse(R"({"name": "Canvas", "children": [{"name": "Menu", "children": [
      {"name": "Screen", "extends": "Prefabs/Screen", "transform": {"position": [3, 0]},
       "components": [{"type": "Gun", "damage": 7}]}]}]})");
  GameObject* canvas = Instantiate(*page, Vec3{}, Vec3{});
  ASSERT_NE(canvas, nullptr);
  const GameObject* screen = canvas->transform()->Find("Menu/Screen")->gameObject();
  const auto* gun = screen->GetComponent<Gun>();
  ASSERT_NE(gun, nullptr);
  EXPECT_FLOAT_EQ(gun->damage, 7);  // the placing document overrides the screen's own
  EXPECT_EQ(gun->muzzle->gameObject(), screen->transform()->Find("Row/Button")->gameObject());
  EXPECT_EQ(screen->transform()->position().x, 3);
}

TEST_F(TemplateTest, ChildrenExtendingEachOtherEndAtTheLimitsWithAnError) {
  // The loop runs through a child, not through the template's own extends, so each expansion would
  // place one more Self inside the last.
  files["Prefabs/Self"] = R"({"name": "Self", "children": [{"name": "Again", "extends": "Prefabs/Self"}]})";
  EXPECT_THROW(Parse(R"({"extends": "Prefabs/Self"})"), TemplateError);
  // Ten children each placing ten more would be ten million objects: the count of extends stops it first.
  std::string tenWide = R"({"name": "Wide", "children": [)";
  for (int i = 0; i < 10; ++i)
    tenWide += std::string(i ? ", " : "") + R"({"name": "C", "extends": "Prefabs/Wide"})";
  files["Prefabs/Wide"] = tenWide + "]}";
  EXPECT_THROW(Parse(R"({"extends": "Prefabs/Wide"})"), TemplateError);
}

// Text of `levels` objects, each the only child of the one before.
std::string ChildChain(int levels) {
  // Each level opens one object and one children array, so the second loop closes them in pairs
  // with "]}".
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

TEST_F(TemplateTest, TemplatesAndScenesAreReadThroughTheGuardedParser) {
  struct Case {
    std::string text;
    const char* expected;
  };
  // The columns can be worked out. The number 1e400 fills columns 56 to 60 and the error is placed
  // just after it, at 61. Each chain level is 27 characters long, so 32 levels take 864 characters
  // and 64 nesting levels, and the brace at column 865 would open the 65th.
  const Case cases[] = {
      {R"({"name": "A", "components": [{"type": "Gun", "damage": 1e400}]})",
       "not valid JSON at line 1, column 61: number overflow parsing '1e400'"},
      // Tens of thousands of child levels stop at the reader's depth, two JSON levels per object.
      {ChildChain(30000), "not valid JSON at line 1, column 865: nesting deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    try {
      Parse(c.text);
      ADD_FAILURE() << "template accepted";
    } catch (const TemplateError& error) {
      EXPECT_EQ(std::string(error.what()), std::string("Prefabs/Test: ") + c.expected);
    }
    // The wrapper puts 13 characters and two nesting levels in front of the same text, so the
    // columns differ from the template's. That is why only the message up to the column number is
    // compared below.
    const std::string scene = R"({"objects": [)" + c.text + "]}";
    try {
      SceneFile::Build(this->scene(), scene, "Scenes/Test");
      ADD_FAILURE() << "scene accepted";
    } catch (const TemplateError& error) {
      EXPECT_NE(std::string(error.what()).find("Scenes/Test: not valid JSON at line 1, column "),
                std::string::npos)
          << error.what();
    }
  }
  EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(TemplateTest, TreesTooDeepTooWideOrTooWordyAreRefusedNamingTheFile) {
  struct Case {
    std::string text;
    const char* expected;
  };
  // These inputs are valid JSON with little nesting, so Parse accepts them and the limits are met
  // while building. The unnamed children appear in the message under the name GameObject.
  std::string wide = R"({"name": "Wide", "children": [)";
  for (int i = 0; i < 200000; ++i) wide += i == 0 ? "{}" : ",{}";
  wide += "]}";
  const Case cases[] = {
      {wide, "Prefabs/Test: /Wide/GameObject: more than 10000 objects"},
      {R"({"name": "A", "components": [{"type": "Gun", "label": ")" + std::string(1000000, 'x') + "\"}]}",
       "Prefabs/Test: /A [Gun].label: text longer than 10000 bytes"},
      // A handle to a live object is something only a copy writes; a file's imitation of one is no path.
      {R"({"name": "A", "components": [{"type": "Gun", "owner": {"$slot": "x", "$generation": 1}}]})",
       "Prefabs/Test: /A [Gun].owner: expected a path inside the file"},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    EXPECT_EQ(Instantiate(*Parse(c.text)), nullptr);
    EXPECT_TRUE(capture.Contains(c.expected, LogLevel::Error))
        << (capture.Lines().empty() ? "" : capture.Lines()[0].text.substr(0, 200));
    EXPECT_EQ(scene().ObjectCount(), 0u);
  }
  // Live trees reach the builder without the reader: their depth has the same limit.
  GameObject* top = Create("Top");
  GameObject* at = top;
  // Starts at 1 because Top is the first of the chain: 99 more make 100 nested objects, well past
  // the limit of 64.
  for (int i = 1; i < 100; ++i) at = Create("Deeper", at);
  LogCapture capture;
  EXPECT_EQ(Instantiate(*top), nullptr);
  EXPECT_TRUE(capture.Contains("objects nested deeper than 64 levels", LogLevel::Error));
  // The 100 source objects are still there, and nothing of the abandoned copy remains.
  EXPECT_EQ(scene().ObjectCount(), 100u);
}

TEST_F(TemplateTest, ALiveObjectIsNeverCopiedIntoItself) {
  GameObject* grid = Create("Grid");
  GameObject* cell = Create("Cell", grid);
  LogCapture capture;
  // The new parent is the source itself here and its descendant on the next line. Either way the
  // copy would land inside the tree being copied, so both calls return null and log one error
  // each.
  EXPECT_EQ(Instantiate(*grid, grid->transform()), nullptr);
  EXPECT_EQ(Instantiate(*grid, cell->transform()), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 2);
  EXPECT_EQ(scene().ObjectCount(), 2u);
  ASSERT_NE(Instantiate(*cell, grid->transform()), nullptr);  // beside itself is fine
  // Cell and its copy are now siblings under Grid.
  EXPECT_EQ(grid->transform()->childCount(), 2);
}

}  // namespace
