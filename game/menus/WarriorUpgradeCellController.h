#pragma once
// One warrior in the upgrade menu: its picture on its tier's background, its level, its attack and health at
// that level, and the coin price of the next level with the button that buys it.
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Types.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class WarriorUpgradeCellController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WarriorUpgradeCellController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;  // "UpgradeWarrior"
  // The Button on the upgrade button's image buys a level: every cell of the menu is one template, so the
  // press is wired here rather than by a scene path.
  void Awake() override;
  // The button's look follows the balance every frame; the press checks the balance again.
  void Update() override;

  // The tier an identifier names by its third "_" piece, first letter upper-cased ("warrior_bow_rare" is
  // Rare); none when that piece is missing or names no tier.
  static std::optional<WarriorTier> TierOf(std::string_view warriorId);

  // Shows the warrior at its stored level (this cell's level when nothing is stored). An identifier that
  // names no tier is refused: false, and the cell stays as it was.
  bool SetWarriorData(const std::string& id);
  // Buys one level when the balance covers the price; the level and the balance are stored together.
  void UpgradeWarrior();

  int WarriorCurrentLevel() const { return warriorCurrentLevel; }
  int WarriorUpgradeCoinsCost() const { return warriorUpgradeCoinsCost; }
  const std::string& WarriorId() const { return _warriorId; }

  engine::Ref<engine::Image> warriorImage;
  engine::Ref<engine::Image> warriorTierBackgroundImage;
  std::string CommonTierBackgroundSprite;  // sprite resource paths
  std::string RareTierBackgroundSprite;
  std::string EpicTierBackgroundSprite;
  engine::Ref<engine::Text> warriorLevelText;
  engine::Ref<engine::Text> warriorAttackText;
  engine::Ref<engine::Text> warriorHealthText;
  engine::Ref<engine::Text> warriorUpgradeCoinsPriceText;
  engine::Ref<engine::Image> upgradeButtonImage;
  std::string upgradeButton_ActiveSprite;
  std::string upgradeButton_InactiveSprite;

 private:
  const std::string& TierBackgroundSprite(WarriorTier tier) const;
  bool CanPay() const;

  int warriorCurrentLevel = 1;
  int warriorUpgradeCoinsCost = INT_MAX;  // until data is shown, so a fresh cell never looks affordable
  std::string _warriorId;
};
