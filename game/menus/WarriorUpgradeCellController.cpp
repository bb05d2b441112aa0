/*
 * Shows one warrior's level, stats and price, and buys its next level on a press. SetWarriorData
 * must run first, since until then the cell has no identifier and CanPay refuses. Update and
 * UpgradeWarrior both ask CanPay, so the button's look and the press follow the same rule. After a
 * purchase the cell fills itself again through SetWarriorData, which brings in the stats and price
 * of the new level.
 */
#include "game/menus/WarriorUpgradeCellController.h"

#include <cctype>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodVisitor.h"
#include "engine/data/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/data/GameFlow.h"
#include "game/data/WarriorLevelStore.h"
#include "game/foundation/StringUtilities.h"

namespace {

constexpr const char* kWarriorSpritesFolder = "Sprites/WarriorSprites/";

void Show(engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

void ShowSprite(engine::Ref<engine::Image>& image, const std::string& sprite) {
  // Setting a sprite drops the resolved picture, so only a change is written.
  if (image && image->sprite() != sprite) image->SetSprite(sprite);
}

std::string Counted(int value) {
  return BrindlewoodGames::StringUtilities::intToVisualString(value, "n0");
}

}  // namespace

void WarriorUpgradeCellController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("warriorImage", warriorImage);
  visitor.Field("warriorTierBackgroundImage", warriorTierBackgroundImage);
  visitor.Field("CommonTierBackgroundSprite", CommonTierBackgroundSprite);
  visitor.Field("RareTierBackgroundSprite", RareTierBackgroundSprite);
  visitor.Field("EpicTierBackgroundSprite", EpicTierBackgroundSprite);
  visitor.Field("warriorLevelText", warriorLevelText);
  visitor.Field("warriorAttackText", warriorAttackText);
  visitor.Field("warriorHealthText", warriorHealthText);
  visitor.Field("warriorUpgradeCoinsPriceText", warriorUpgradeCoinsPriceText);
  visitor.Field("upgradeButtonImage", upgradeButtonImage);
  visitor.Field("upgradeButton_ActiveSprite", upgradeButton_ActiveSprite);
  visitor.Field("upgradeButton_InactiveSprite", upgradeButton_InactiveSprite);
  visitor.Field("warriorCurrentLevel", warriorCurrentLevel);
  visitor.Field("warriorUpgradeCoinsCost", warriorUpgradeCoinsCost);
  visitor.Field("_warriorId", _warriorId);
}

void WarriorUpgradeCellController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("UpgradeWarrior", &WarriorUpgradeCellController::UpgradeWarrior);
}

// The image reference must already be set at this point, as the listener is added only here.
// Without a Button the cell still shows its data and switches sprites.
void WarriorUpgradeCellController::Awake() {
  if (!upgradeButtonImage) return;
  if (auto* button = upgradeButtonImage->gameObject()->GetComponent<engine::Button>()) {
    button->onClick.AddListener([self = engine::Ref(this)] {
      if (self) self->UpgradeWarrior();
    });
  }
}

void WarriorUpgradeCellController::Update() {
  ShowSprite(upgradeButtonImage, CanPay() ? upgradeButton_ActiveSprite : upgradeButton_InactiveSprite);
}

std::optional<WarriorTier> WarriorUpgradeCellController::TierOf(std::string_view warriorId) {
  const size_t first = warriorId.find('_');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t second = warriorId.find('_', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const size_t end = warriorId.find('_', second + 1);
  // For "warrior_bow_epic_2" the underscores are at 7, 11 and 16, so the piece starts at 12 and is
  // 16 - 11 - 1 = 4 characters long: "epic". Without a third underscore it runs to the end of the
  // identifier.
  std::string piece(warriorId.substr(second + 1, end == std::string_view::npos ? end : end - second - 1));
  if (piece.empty()) return std::nullopt;
  // Only the first letter changes, so the rest must already match the tier's name. The cast is
  // needed because std::toupper is undefined for negative char values.
  piece[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[0])));
  return Parse<WarriorTier>(piece);
}

bool WarriorUpgradeCellController::SetWarriorData(const std::string& id) {
  const std::optional<WarriorTier> tier = TierOf(id);
  // Returns before any member is written, which is what leaves a refused cell as it was.
  if (!tier) return false;
  _warriorId = id;
  // The level has to be settled before the lines below, because the label, both stats and the
  // price are all taken at this level.
  warriorCurrentLevel = WarriorLevelStore::Level(engine::SettingsStore::Current(), id, warriorCurrentLevel);
  if (warriorImage) warriorImage->SetSprite(kWarriorSpritesFolder + id);
  if (warriorTierBackgroundImage) warriorTierBackgroundImage->SetSprite(TierBackgroundSprite(*tier));
  Show(warriorLevelText, "Level " + std::to_string(warriorCurrentLevel));

  const GameData* data = GameData::Current();
  const int attack = data ? data->WarriorStatAsInt(id, UnitStat::AttackDamage, warriorCurrentLevel) : 0;
  const int health = data ? data->WarriorStatAsInt(id, UnitStat::MaxHealth, warriorCurrentLevel) : 0;
  // Without data the stats read 0 and the price goes back to INT_MAX, the same value a fresh cell
  // starts with.
  warriorUpgradeCoinsCost = data ? data->WarriorUpgradeCost(id, warriorCurrentLevel) : INT_MAX;
  Show(warriorAttackText, Counted(attack));
  Show(warriorHealthText, Counted(health));
  Show(warriorUpgradeCoinsPriceText, Counted(warriorUpgradeCoinsCost));
  return true;
}

void WarriorUpgradeCellController::UpgradeWarrior() {
  GameFlow* flow = GameFlow::Current();
  // The top level cannot grow.
  if (flow == nullptr || warriorCurrentLevel == INT_MAX || !CanPay()) return;
  // The test for INT_MAX above also keeps this addition from overflowing. When the purchase is
  // refused, the cell keeps its level and price.
  if (!flow->BuyWarriorLevel(_warriorId, warriorCurrentLevel + 1, warriorUpgradeCoinsCost)) return;
  // Raised before the refill because SetWarriorData falls back on this member when no level is
  // stored.
  ++warriorCurrentLevel;
  SetWarriorData(_warriorId);
}

// Returns a reference to one of this cell's own strings, valid as long as the cell is. Any tier
// other than Rare or Epic gets the common background.
const std::string& WarriorUpgradeCellController::TierBackgroundSprite(WarriorTier tier) const {
  switch (tier) {
    case WarriorTier::Rare:
      return RareTierBackgroundSprite;
    case WarriorTier::Epic:
      return EpicTierBackgroundSprite;
    default:
      return CommonTierBackgroundSprite;
  }
}

// A balance equal to the price is enough: 250 coins buy a level that costs 250.
bool WarriorUpgradeCellController::CanPay() const {
  const GameFlow* flow = GameFlow::Current();
  // A fresh cell's price is only the 32-bit maximum, which a 64-bit balance can pass.
  return flow != nullptr && !_warriorId.empty() && flow->CurrentCoins() >= warriorUpgradeCoinsCost;
}
