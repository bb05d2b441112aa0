/*
 * Checks the conversions between the game's enumerations and text: names to values and back, the
 * identifier built from a tier and a type, and the type read out of an identifier. One template
 * walks each enumeration by number, so every expected list must stand in value order, starting
 * from zero.
 */
#include "game/Types.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace {

// Each enumeration's values must keep their numbers and exact names: both are stored and written in data.
template <typename T>
void ExpectNamesInValueOrder(const std::vector<std::string_view>& expected) {
  // A fatal check returns from this helper only, so a list of the wrong length skips its own
  // values and the caller goes on to the next enumeration.
  ASSERT_EQ(AllValues<T>().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const T value = static_cast<T>(i);
    EXPECT_EQ(ToString(value), expected[i]);
    EXPECT_EQ(Parse<T>(expected[i]), value) << expected[i];
  }
  // The list's size is one past the last value, such as 3 for WarriorTier, where Epic is 2.
  EXPECT_EQ(ToString(static_cast<T>(expected.size())), "") << "a value outside the enumeration has no name";
}

}  // namespace

TEST(TypesTest, EveryEnumerationRoundTripsItsExactNames) {
  ExpectNamesInValueOrder<WarriorType>({"Bow", "Catapult", "Potion", "Shield", "Sword"});
  ExpectNamesInValueOrder<WarriorTier>({"Common", "Rare", "Epic"});
  ExpectNamesInValueOrder<InventoryShapes>({"Rectangle", "LShapeRight", "LShapeLeft"});
  ExpectNamesInValueOrder<HighlightState>({"Default", "Hovered", "Selected", "Collision", "Merge"});
  ExpectNamesInValueOrder<DifficultyInGame>({"Easy", "Medium", "Hard"});
}

TEST(TypesTest, ParseTakesOnlyTheExactName) {
  for (const std::string_view text : {"bow", "BOW", " Bow", "Bow ", "", "Bo", "Bows"}) {
    EXPECT_EQ(Parse<WarriorType>(text), std::nullopt) << '"' << text << '"';
  }
  EXPECT_EQ(Parse<InventoryShapes>("LShaperight"), std::nullopt);
}

TEST(TypesTest, WarriorIdPutsTypeBeforeTierInLowerCase) {
  EXPECT_EQ(MakeWarriorId(WarriorTier::Rare, WarriorType::Catapult), "warrior_catapult_rare");
  EXPECT_EQ(MakeWarriorId(WarriorTier::Epic, WarriorType::Sword), "warrior_sword_epic");
}

// The second piece may be lower case or spelled as the enumerator, as bow and Potion are, but
// SWORD gives no type. A missing or empty piece gives none either.
TEST(TypesTest, UnitTypeComesFromTheSecondPieceOfAnIdentifier) {
  const struct {
    std::string_view id;
    std::optional<WarriorType> type;
  } cases[] = {
      {"warrior_bow_rare", WarriorType::Bow},
      {"enemy_catapult_ogre", WarriorType::Catapult},
      {"boss_sword_warlord", WarriorType::Sword},
      {"enemy_shield", WarriorType::Shield},
      {"enemy_Potion_shaman", WarriorType::Potion},
      {"enemy", std::nullopt},
      {"enemy__goblin", std::nullopt},
      {"enemy_dragon_red", std::nullopt},
      {"enemy_SWORD_goblin", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(UnitTypeFromId(c.id), c.type) << c.id;
}
