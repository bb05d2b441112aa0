#pragma once
// One unit in the unit library: its picture (on its tier's background for warriors), its name, and a small
// table of its stats, one column per level or difficulty.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
struct UnitLibraryEntry;

class UnitLibraryEntryController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "UnitLibraryEntryController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;

  // Fills the labels from `entry`; columns beyond the template's are left out, unused ones are emptied.
  void Show(const UnitLibraryEntry& entry);
  const std::string& UnitId() const { return _unitId; }

  engine::Ref<engine::Image> pictureImage;
  engine::Ref<engine::Image> backgroundImage;  // the tier's sprite for warriors, off for enemies
  std::string CommonTierBackgroundSprite;      // sprite resource paths
  std::string RareTierBackgroundSprite;
  std::string EpicTierBackgroundSprite;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> statNamesText;             // a heading line, then one stat name a line
  std::vector<engine::Ref<engine::Text>> columnTexts;  // the same lines for each column

 private:
  std::string _unitId;
};
