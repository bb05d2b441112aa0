/*
 * Shows a list of units one page at a time, inside a layout it instantiates in Awake. Refresh
 * computes the pages and hands over to ShowPage, which settles the page number, writes the caption
 * and rebuilds the entries. Refresh runs on enabling and whenever the data's generation differs
 * from the one last built, while the page buttons go straight to ShowPage and reuse the computed
 * pages. If the layout could not be built, the page number is still tracked but nothing is drawn.
 */
#include "game/menus/UnitLibraryMenuController.h"

#include <algorithm>
#include <memory>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodVisitor.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/menus/UnitLibraryEntryController.h"

namespace {

// Gives null for a null layout as well as for an unknown path, so callers need only one test on
// the result.
engine::GameObject* Part(engine::GameObject* layout, std::string_view path) {
  if (layout == nullptr) return nullptr;
  engine::Transform* found = layout->transform()->Find(path);
  return found ? found->gameObject() : nullptr;
}

}  // namespace

void UnitLibraryMenuController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("libraryPrefab", libraryPrefab);
  visitor.Field("entryPrefab", entryPrefab);
  visitor.Field("entriesPerPage", entriesPerPage, 1, 32);
  visitor.Field("entrySpacing", entrySpacing);
  visitor.Field("_page", _page);
}

void UnitLibraryMenuController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("NextPageClicked", &UnitLibraryMenuController::NextPageClicked);
  visitor.Method("PreviousPageClicked", &UnitLibraryMenuController::PreviousPageClicked);
}

void UnitLibraryMenuController::Awake() {
  const std::shared_ptr<const engine::Template> layout = engine::Resources::LoadTemplate(libraryPrefab);
  if (!layout) {
    engine::Log::Warning("UnitLibraryMenuController: no layout template at {}", libraryPrefab);
    return;
  }
  engine::GameObject* built = engine::Instantiate(*layout, transform());
  if (built == nullptr) return;  // Instantiate has said why
  _layout = engine::Ref(built);
  if (engine::GameObject* holder = Part(built, "Entries")) _entriesHolder = engine::Ref(holder);
  auto wire = [this, built](std::string_view path, void (UnitLibraryMenuController::*clicked)()) {
    engine::GameObject* part = Part(built, path);
    auto* button = part ? part->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) return;
    // The listener keeps a Ref and tests it before the call, so a press that arrives after this
    // component is gone does nothing.
    button->onClick.AddListener([self = engine::Ref(this), clicked] {
      if (self) ((*self).*clicked)();
    });
  };
  wire("Pager/Previous", &UnitLibraryMenuController::PreviousPageClicked);
  wire("Pager/Next", &UnitLibraryMenuController::NextPageClicked);
}

void UnitLibraryMenuController::OnEnable() {
  Refresh();
}

void UnitLibraryMenuController::Update() {
  const GameData* data = GameData::Current();
  if (data != nullptr && data->Generation() != _builtGeneration) Refresh();
}

void UnitLibraryMenuController::NextPageClicked() {
  // Wraps from the last page to the first: on page 3 of 0 to 3, (3 + 1) % 4 is 0. The empty test
  // also prevents a remainder by zero.
  if (!_pages.empty()) ShowPage((_page + 1) % PageCount());
}

void UnitLibraryMenuController::PreviousPageClicked() {
  // The page count is added first because -1 % 4 is -1 in C++, which ShowPage would clamp to 0
  // instead of wrapping. With it, page 0 of 4 gives 3 % 4 = 3.
  if (!_pages.empty()) ShowPage((_page + PageCount() - 1) % PageCount());
}

void UnitLibraryMenuController::Refresh() {
  const GameData* data = GameData::Current();
  _pages.clear();
  // Without data the pages stay empty, ShowPage falls back to page 0, and the recorded generation
  // is left alone for Update to compare later.
  if (data != nullptr) {
    _builtGeneration = data->Generation();
    _pages = UnitLibrary::Pages(*data, engine::SettingsStore::Current(), entriesPerPage);
  }
  ShowPage(_page);
}

void UnitLibraryMenuController::ShowPage(int index) {
  // Empty is handled apart because std::clamp needs its upper bound not to be below the lower one,
  // and here it would be -1. A rebuild that leaves fewer pages lands on the last one.
  _page = _pages.empty() ? 0 : std::clamp(index, 0, PageCount() - 1);
  if (engine::Text* caption = Caption())
    caption->text = _pages.empty() ? std::string() : _pages[static_cast<size_t>(_page)].caption;
  if (!_entriesHolder) return;
  ClearEntries();
  if (_pages.empty()) return;
  const std::shared_ptr<const engine::Template> entryTemplate = engine::Resources::LoadTemplate(entryPrefab);
  if (!entryTemplate) {
    engine::Log::Warning("UnitLibraryMenuController: no entry template at {}", entryPrefab);
    return;
  }
  // Distance from the holder's top edge to the next entry. Heights of 100 with a spacing of 12 put
  // entries at 0, -112 and -224.
  float top = 0;
  for (const UnitLibraryEntry& entry : _pages[static_cast<size_t>(_page)].entries) {
    engine::GameObject* shown = engine::Instantiate(*entryTemplate, _entriesHolder->transform());
    if (shown == nullptr) return;  // Instantiate has said why
    auto* controller = shown->GetComponent<UnitLibraryEntryController>();
    if (controller == nullptr) {
      engine::Log::Warning("UnitLibraryMenuController: {} has no UnitLibraryEntryController", entryPrefab);
      // The unusable instance is removed at once, and the loop ends because the remaining entries
      // would use the same template.
      scene().DestroyImmediate(shown);
      return;
    }
    controller->Show(entry);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(shown->transform())) {
      rect->SetAnchorMin({0.5f, 1});
      rect->SetAnchorMax({0.5f, 1});
      rect->SetPivot({0.5f, 1});
      rect->SetAnchoredPosition({0, -top});
      top += rect->sizeDelta().y + entrySpacing;
    }
  }
}

// Read from the holder's children each time, so there is no second list to keep in step with
// ShowPage.
std::vector<UnitLibraryEntryController*> UnitLibraryMenuController::ShownEntries() const {
  std::vector<UnitLibraryEntryController*> shown;
  if (!_entriesHolder) return shown;
  for (engine::Transform* child : _entriesHolder->transform()->children()) {
    if (auto* entry = child->gameObject()->GetComponent<UnitLibraryEntryController>()) shown.push_back(entry);
  }
  return shown;
}

// Needs _entriesHolder to be set, which ShowPage checks first. The child list is copied so that
// the loop does not walk the holder's own list while its children are destroyed.
void UnitLibraryMenuController::ClearEntries() {
  // At once, so the old page is never drawn under the new one.
  const std::vector<engine::Transform*> children = _entriesHolder->transform()->children();
  for (engine::Transform* child : children) scene().DestroyImmediate(child->gameObject());
}

engine::Text* UnitLibraryMenuController::Caption() const {
  engine::GameObject* caption = _layout ? Part(_layout.Get(), "Pager/Caption") : nullptr;
  return caption ? caption->GetComponent<engine::Text>() : nullptr;
}
