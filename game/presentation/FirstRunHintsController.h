#pragma once
// First-run hints: one-line tips shown once each, at the moment they apply, during the first runs.
//   Roll    while the backpack is out                    gone on a press of the roll button
//   Drag    while an item waits beside the grid          gone when an item is picked up
//   Turn    while an item is held                        gone on R while holding
//   Merge   while two equal items (not Epic) exist       gone when the grid merges two items
//   Battle  while the grid holds an item                 gone on a press of the battle button
// A click on the tip also puts it away. Which tips have been put away is one stored bitmask,
// "firstRunHintsSeen" (bit 0 Roll ... bit 4 Battle), written at once; ShowAgain clears it.
// One tip shows at a time: the first of the list that is not yet seen and applies; none while paused.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine
class Inventory;

enum class FirstRunHint { Roll = 0, Drag = 1, Turn = 2, Merge = 3, Battle = 4 };

class FirstRunHintsController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "FirstRunHintsController";
  static constexpr const char* kSeenKey = "firstRunHintsSeen";
  static constexpr int kHintCount = 5;

  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;  // "HintClicked"
  // Builds the tip from its template in the holder and listens to the roll and battle buttons.
  void Start() override;
  void Update() override;

  // The stored bitmask, in SettingsStore::Current(); without a store nothing is ever seen or stored.
  static bool IsSeen(FirstRunHint hint);
  static void MarkSeen(FirstRunHint hint);
  static bool AllSeen();
  // Every tip shows again, from the first.
  static void ShowAgain();
  static std::string_view HintText(FirstRunHint hint);

  // The tip on show, if any.
  std::optional<FirstRunHint> ShownHint() const { return _shown; }
  // A click on the tip puts it away.
  void HintClicked();

  engine::Ref<Inventory> inventory;
  engine::Ref<engine::Button> rollButton;
  engine::Ref<engine::Button> battleButton;
  engine::Ref<engine::Transform> hintHolder;           // where the tip is built (the in-game screen)
  std::string hintPrefab = "Prefabs/UI/FirstRunHint";  // template resource path: a Button with a "Label"

 private:
  bool Applies(FirstRunHint hint) const;
  // The first unseen tip that applies now.
  std::optional<FirstRunHint> NextHint() const;
  bool HoldingItem() const;
  bool ItemWaitsBeside() const;
  // Whether two grid or side items are equal and may merge.
  bool HasEqualPair() const;
  void Show(std::optional<FirstRunHint> hint);

  engine::Ref<engine::GameObject> _hint;
  engine::Ref<engine::Text> _label;
  std::optional<FirstRunHint> _shown;
  int _lastMergeCount = 0;  // the grid's MergeCount when last looked at
  bool _equalPair = false;
};
