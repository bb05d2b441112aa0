/*
 * Teaches the game's first steps with one tip at a time, each put away for good once the player
 * has done the thing or clicked the tip. What has been seen lives as a bit mask in the settings
 * store and is read from there on each query. Every Update first marks what the player just did,
 * then shows the next unseen tip that fits the moment. All tips share one instantiated object,
 * whose label is rewritten.
 */
#include "game/presentation/FirstRunHintsController.h"

#include <array>
#include <memory>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodVisitor.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/Template.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameFlow.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryItem.h"

namespace {

constexpr int kMaxCountedItems = 64;  // more than the grid and the side area can hold

// The enumerator's number is its bit in the saved mask, so reordering the hints would change the
// meaning of masks already stored: value 2 gives 4.
int Bit(FirstRunHint hint) {
  return 1 << static_cast<int>(hint);
}

// Without a settings store nothing counts as seen.
int SeenMask() {
  const engine::SettingsStore* store = engine::SettingsStore::Current();
  return store ? store->GetInt(FirstRunHintsController::kSeenKey, 0) : 0;
}

// Without a store the mark is dropped, so a tip can come back. Otherwise it is saved at once.
void StoreSeenMask(int mask) {
  engine::SettingsStore* store = engine::SettingsStore::Current();
  if (store == nullptr) return;
  store->SetInt(FirstRunHintsController::kSeenKey, mask);
  store->Save();
}

// Null for a null object, for one without an InventoryItem and for an item that has no record, so
// callers need a single check.
const Item* RecordOf(const engine::GameObject* object) {
  const auto* item = object ? object->GetComponent<InventoryItem>() : nullptr;
  return item ? item->M_item() : nullptr;
}

}  // namespace

void FirstRunHintsController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("inventory", inventory);
  visitor.Field("rollButton", rollButton);
  visitor.Field("battleButton", battleButton);
  visitor.Field("hintHolder", hintHolder);
  visitor.Field("hintPrefab", hintPrefab);
}

void FirstRunHintsController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("HintClicked", &FirstRunHintsController::HintClicked);
}

void FirstRunHintsController::Start() {
  // A missing template costs only the display: the listeners and Update below still record what
  // the player has done.
  const std::shared_ptr<const engine::Template> hintTemplate = engine::Resources::LoadTemplate(hintPrefab);
  if (!hintTemplate) {
    engine::Log::Warning("FirstRunHintsController: no hint template at {}", hintPrefab);
  } else if (engine::GameObject* hint =
                 engine::Instantiate(*hintTemplate, hintHolder ? hintHolder.Get() : nullptr)) {
    _hint = engine::Ref(hint);
    if (engine::Transform* label = hint->transform()->Find("Label")) {
      if (auto* text = label->gameObject()->GetComponent<engine::Text>()) _label = engine::Ref(text);
    }
    if (auto* button = hint->GetComponent<engine::Button>()) {
      button->onClick.AddListener([self = engine::Ref(this)] {
        if (self) self->HintClicked();
      });
    }
    // Show returns early when asked for what is already on show, so the first "no tip" would not
    // hide the object; it has to start hidden.
    hint->SetActive(false);
  }
  // Pressing the real button counts as having learned it. MarkSeen needs no instance, so the
  // listener captures only the hint and not this controller.
  auto listen = [this](engine::Ref<engine::Button>& button, FirstRunHint hint) {
    if (!button) return;
    button->onClick.AddListener([hint] { MarkSeen(hint); });
  };
  listen(rollButton, FirstRunHint::Roll);
  listen(battleButton, FirstRunHint::Battle);
  // The baseline keeps merges counted before this point from marking the merge tip as seen.
  if (inventory) _lastMergeCount = inventory->MergeCount();
}

void FirstRunHintsController::Update() {
  // Once all tips are seen, the item search below is skipped on every frame.
  if (AllSeen()) {
    Show(std::nullopt);
    return;
  }
  // Doing the thing puts its tip away, whether or not it was on show.
  if (HoldingItem()) {
    // Picking an item up is enough for the drag tip, wherever it is dropped later. R counts for
    // the turn tip only while an item is held.
    MarkSeen(FirstRunHint::Drag);
    if (engine::Input::GetKeyDown(engine::KeyCode::R)) MarkSeen(FirstRunHint::Turn);
  }
  if (inventory && inventory->MergeCount() != _lastMergeCount) {
    _lastMergeCount = inventory->MergeCount();
    MarkSeen(FirstRunHint::Merge);
  }
  // Applies reads this stored result, so it must be set before NextHint. A click on the tip
  // between updates uses the value from the last one.
  _equalPair = HasEqualPair();
  Show(NextHint());
}

bool FirstRunHintsController::IsSeen(FirstRunHint hint) {
  return (SeenMask() & Bit(hint)) != 0;
}

void FirstRunHintsController::MarkSeen(FirstRunHint hint) {
  const int mask = SeenMask();
  // Writing only when the bit is new matters because Update marks the drag tip on every frame an
  // item is held; otherwise each of those frames would save the settings.
  if ((mask & Bit(hint)) == 0) StoreSeenMask(mask | Bit(hint));
}

bool FirstRunHintsController::AllSeen() {
  // One bit for each hint: a count of 5 gives 32 - 1 = 31, binary 11111. Other bits in the stored
  // mask are ignored.
  const int all = (1 << kHintCount) - 1;
  return (SeenMask() & all) == all;
}

// The running controller picks this up on its next Update, because the mask is not cached.
void FirstRunHintsController::ShowAgain() {
  StoreSeenMask(0);
}

std::string_view FirstRunHintsController::HintText(FirstRunHint hint) {
  switch (hint) {
    case FirstRunHint::Roll:
      return "Roll for new warriors with food";
    case FirstRunHint::Drag:
      return "Drag an item into the backpack";
    case FirstRunHint::Turn:
      return "Press R to turn the item you hold";
    case FirstRunHint::Merge:
      return "Drop an item on an equal one to merge them";
    case FirstRunHint::Battle:
      return "Start the battle when you are ready";
  }
  return {};
}

// The next fitting tip takes the place of the clicked one at once, without waiting for Update.
void FirstRunHintsController::HintClicked() {
  if (_shown) MarkSeen(*_shown);
  Show(NextHint());
}

bool FirstRunHintsController::Applies(FirstRunHint hint) const {
  const bool preparing = inventory && inventory->IsEnabled && inventory->gameObject()->activeInHierarchy();
  // The pause screen covers the backpack: no tip over it.
  const GameFlow* flow = GameFlow::Current();
  // This return also guards the cases below, which use inventory without testing it again.
  if (!preparing || (flow != nullptr && flow->IsPaused())) return false;
  // While an item is held only the turn tip can apply; the others wait for an empty hand.
  const bool holding = HoldingItem();
  switch (hint) {
    case FirstRunHint::Roll:
      return !holding;
    case FirstRunHint::Drag:
      return !holding && ItemWaitsBeside();
    case FirstRunHint::Turn:
      return holding;
    case FirstRunHint::Merge:
      return !holding && _equalPair;
    case FirstRunHint::Battle:
      return !holding && inventory->HasItems();
  }
  return false;
}

// The lowest-numbered hint that is unseen and applies wins, so the enumerators' order is also the
// order of priority.
std::optional<FirstRunHint> FirstRunHintsController::NextHint() const {
  const int mask = SeenMask();
  for (int index = 0; index < kHintCount; ++index) {
    const auto hint = static_cast<FirstRunHint>(index);
    if ((mask & Bit(hint)) == 0 && Applies(hint)) return hint;
  }
  return std::nullopt;
}

bool FirstRunHintsController::HoldingItem() const {
  return inventory && inventory->GrabbingItem();
}

// Expects inventory to be set, which Applies has checked before calling.
bool FirstRunHintsController::ItemWaitsBeside() const {
  for (const engine::Ref<engine::Transform>& slot : inventory->NonInventoryItemSlots()) {
    if (!slot) continue;
    for (const engine::Transform* child : slot->children()) {
      if (RecordOf(child->gameObject()) != nullptr) return true;
    }
  }
  return false;
}

// Looks through the items in the backpack and those waiting beside it as one list, so a pair may
// have one item in each. Every new record is compared with those kept before it: with ids a, b, a
// the third matches the first.
bool FirstRunHintsController::HasEqualPair() const {
  if (!inventory) return false;
  std::array<const Item*, kMaxCountedItems> records{};
  size_t count = 0;
  bool equalPair = false;
  auto add = [&](const engine::GameObject* object) {
    const Item* record = RecordOf(object);
    // Once a pair is found the remaining objects are passed over. Objects beyond the array's size
    // are passed over too, so a pair among them would go unnoticed.
    if (record == nullptr || equalPair || count == records.size()) return;
    // Epic items do not merge.
    if (record->id_s.ends_with("_epic")) return;
    for (size_t i = 0; i < count; ++i) equalPair = equalPair || records[i]->id_s == record->id_s;
    records[count++] = record;
  };
  for (const engine::Ref<engine::GameObject>& item : inventory->items) add(item.Get());
  for (const engine::Ref<engine::Transform>& slot : inventory->NonInventoryItemSlots()) {
    if (!slot) continue;
    for (const engine::Transform* child : slot->children()) add(child->gameObject());
  }
  return equalPair;
}

void FirstRunHintsController::Show(std::optional<FirstRunHint> hint) {
  // Update calls this every frame; text and active state are touched only when the tip changes.
  if (hint == _shown) return;
  _shown = hint;
  if (!_hint) return;
  if (hint && _label) _label->text = std::string(HintText(*hint));
  _hint->SetActive(hint.has_value());
}
