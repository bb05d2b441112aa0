#pragma once
// The main menu's unit library tab. Its object is the tab's screen; on waking it builds the library's
// layout (a template) inside itself, and each time it opens it reads the documents and the stored levels
// again and shows one page of entries, with buttons to page through warriors by tier, enemies and the boss.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/menus/UnitLibrary.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class UnitLibraryEntryController;

class UnitLibraryMenuController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "UnitLibraryMenuController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;  // "NextPageClicked", "PreviousPageClicked"
  void Awake() override;                                  // builds the layout and wires the page buttons
  void OnEnable() override;  // reads the library again: levels bought since show at once
  // Reads it again when the documents have been (re)loaded since, as the upgrade menu does.
  void Update() override;

  void NextPageClicked();
  void PreviousPageClicked();
  // Shows page `index`, brought into range.
  void ShowPage(int index);
  // Rebuilds the pages from GameData::Current() and the settings store, staying on the same page.
  void Refresh();

  int PageCount() const { return static_cast<int>(_pages.size()); }
  int CurrentPage() const { return _page; }
  const std::vector<UnitLibraryPage>& Pages() const { return _pages; }
  // The entries on show, in order.
  std::vector<UnitLibraryEntryController*> ShownEntries() const;

  std::string libraryPrefab = "Prefabs/UI/UnitLibrary";     // the layout: Pager/Previous, Pager/Next,
                                                            // Pager/Caption and the Entries holder
  std::string entryPrefab = "Prefabs/UI/UnitLibraryEntry";  // template resource paths
  int entriesPerPage = 5;
  float entrySpacing = 12;  // canvas units between entries

 private:
  void ClearEntries();
  engine::Text* Caption() const;

  engine::Ref<engine::GameObject> _layout;
  engine::Ref<engine::GameObject> _entriesHolder;
  std::vector<UnitLibraryPage> _pages;
  int _page = 0;
  uint64_t _builtGeneration = 0;  // GameData::Generation() of the documents the pages show
};
