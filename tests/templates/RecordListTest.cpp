/*
 * Checks component fields that hold a list of records, each record having its own fields and
 * object references. Pinboard carries such a list of Pin, and the tests fill it in two ways: from
 * scene text through SceneFile::Build, and by instantiating a live object. References must lead to
 * the right objects in both cases, and malformed text must throw a TemplateError that names the
 * entry at fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/SceneFile.h"
#include "engine/data/Template.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// A record is not a component: it has no type name, only a Fields method that visits its members
// under the keys used in the JSON.
struct Pin {
  Ref<GameObject> target;
  float offset = 0;
  void Fields(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("offset", offset);
  }
};

class Pinboard : public Component {
 public:
  static constexpr const char* kTypeName = "Pinboard";
  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& v) override { v.Field("pins", pins); }
  std::vector<Pin> pins;
};

class RecordListTest : public testing_support::SceneFixture {
 protected:
  // Pinboard must be registered before Build, which creates it from the type name in the text.
  RecordListTest() {
    engine::RegisterEngineComponents();
    ComponentRegistry::Register<Pinboard>();
  }
  // The board text is pasted in after the type entry, so it must be one or more JSON members
  // without outer braces. The returned top-level objects are A, B and Board in that order; C is
  // B's child and is not among them.
  std::vector<GameObject*> Build(const std::string& board) {
    return SceneFile::Build(scene(),
                            R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "C"}]},
        {"name": "Board", "components": [{"type": "Pinboard", )" +
                                board + "}]}]}",
                            "Scenes/Test");
  }
};

TEST_F(RecordListTest, RecordsReadTheirFieldsAndReferencesInOrder) {
  const auto tops = Build(R"("pins": [{"target": "/B/C", "offset": -0.5}, {"offset": 2}, {"target": "/A"}])");
  ASSERT_EQ(tops.size(), 3u);
  const auto& pins = tops[2]->GetComponent<Pinboard>()->pins;
  ASSERT_EQ(pins.size(), 3u);
  EXPECT_EQ(pins[0].target.Get(), scene().Find("/B/C"));
  EXPECT_FLOAT_EQ(pins[0].offset, -0.5f);
  EXPECT_FALSE(pins[1].target);  // absent fields keep their initial values
  EXPECT_FLOAT_EQ(pins[1].offset, 2);
  EXPECT_EQ(pins[2].target.Get(), scene().Find("/A"));
}

TEST_F(RecordListTest, ALiveCopyKeepsTheRecordsAndRemapsReferencesInsideItsTree) {
  GameObject* outside = Create("Outside");
  GameObject* original = Create("Original");
  GameObject* inner = Create("Inner", original);
  auto* board = original->AddComponent<Pinboard>();
  // One reference points inside the tree to be copied and one outside it, so the copy has to treat
  // them differently: the first must lead to the copy's own Inner, the second still to Outside.
  board->pins = {{inner, 1}, {outside, 2}};

  GameObject* copy = Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  const auto& pins = copy->GetComponent<Pinboard>()->pins;
  ASSERT_EQ(pins.size(), 2u);
  EXPECT_EQ(pins[0].target.Get(), copy->transform()->Find("Inner")->gameObject());
  EXPECT_EQ(pins[1].target.Get(), outside);
  EXPECT_FLOAT_EQ(pins[1].offset, 2);
}

TEST_F(RecordListTest, MalformedRecordsAreRefusedNamingTheEntry) {
  struct Case {
    const char* board;
    const char* expected;
  };
  const Case cases[] = {
      {R"("pins": 3)", "[Pinboard].pins: expected a list of records"},
      {R"("pins": [{"offset": 1}, "A"])", "[Pinboard].pins[1]: expected a record"},
      {R"("pins": [{"ofset": 1}])", "[Pinboard].pins[0]: unknown field 'ofset'"},
      {R"("pins": [{"offset": "far"}])", "[Pinboard].pins[0].offset: expected a number"},
      {R"("pins": [{"target": "/Nowhere"}])",
       "[Pinboard].pins[0].target: reference '/Nowhere' resolves to nothing"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.board);
    try {
      Build(test.board);
      // Reached only when Build did not throw, meaning the malformed list was taken as valid.
      ADD_FAILURE() << "accepted";
    } catch (const TemplateError& error) {
      EXPECT_NE(std::string(error.what()).find(test.expected), std::string::npos) << error.what();
    }
  }
}

}  // namespace
