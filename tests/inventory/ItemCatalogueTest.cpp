/*
 * Checks how the item catalogue is read from its JSON document, how items take their records from
 * it, and how records are written and read back as text. ItemList is shared by everything, and
 * each load replaces its content, while an item already set up keeps the record it took. Faulty
 * input is tolerated as narrowly as possible: a bad field costs that field, a bad entry that
 * entry, and only an unusable document empties the list.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "game/data/DataLimits.h"
#include "game/inventory/ItemList.h"
#include "game/inventory/JsonHelper.h"
#include "tests/support/InventoryFixture.h"
#include "tests/support/TempDirectory.h"

using testing_support::InventoryFixture;
using testing_support::TempDirectory;

namespace {

// Starts with the shipped catalogue loaded; a test that needs other records replaces it through
// LoadDocument.
class ItemCatalogueTest : public InventoryFixture {
 protected:
  // The resource root is global, so it is reset here for later tests. The destructor body runs
  // before the members go, so the root never points at a directory already removed.
  ~ItemCatalogueTest() override { engine::Resources::SetRoot({}); }
  // Loads the catalogue from a document of our own.
  void LoadDocument(const std::string& text) {
    std::filesystem::create_directories(_assets / "JSON");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before LoadData reads it.
    std::ofstream(_assets / "JSON/itemsData.json") << text;
    engine::Resources::SetRoot(_assets.Path());
    ItemList::LoadData();
  }

 private:
  TempDirectory _assets;
};

TEST_F(ItemCatalogueTest, TheShippedCatalogueHoldsEveryWarriorIdentifier) {
  EXPECT_TRUE(log.Contains("Generating list", engine::LogLevel::Info));
  // Five warrior types in three tiers make 15, so with each identifier found below there is no
  // room for a stray record.
  EXPECT_EQ(ItemList::items.size(), 15u);
  for (WarriorType type : AllValues<WarriorType>()) {
    for (WarriorTier tier : AllValues<WarriorTier>()) {
      EXPECT_TRUE(ItemList::GetIntId(MakeWarriorId(tier, type))) << MakeWarriorId(tier, type);
    }
  }
  EXPECT_EQ(ItemList::GetIntId("warrior_bow_rare"), 5);
  EXPECT_FALSE(ItemList::GetIntId("Warrior_bow_rare"));  // exact, case included
  EXPECT_EQ(ItemList::types, (std::map<std::string, int>{{"Weapon", 0}, {"Potion", 1}, {"Equipment", 2}}));
}

TEST_F(ItemCatalogueTest, RecordsKeepDefaultsAndTheEarlierDuplicateWins) {
  LoadDocument(R"({"items": [
    {"id_i": 7, "id_s": "warrior_bow_common", "type": "Relic", "shape": "Rectangle", "name": "First", "extra": 1},
    {"id_i": 7, "id_s": "warrior_bow_rare", "shape": "Rectangle", "name": "Second", "width": 2},
    {"id_i": 8, "id_s": "warrior_bow_common", "shape": "Rectangle", "name": "Third"},
    {"id_i": 9, "id_s": "warrior_bow_epic", "shape": "Triangle", "name": "Fourth"}]})");
  // Duplicates stay in the list; it is the lookup, by number or by text, that stops at the first
  // match.
  ASSERT_EQ(ItemList::items.size(), 4u);
  EXPECT_EQ(ItemList::items[0].width, 1);
  EXPECT_EQ(ItemList::items[0].height, 1);
  EXPECT_EQ(ItemList::GetIntId("warrior_bow_common"), 7);
  auto* item = Create("Item")->AddComponent<InventoryItem>();
  item->InitializeItem(7);
  EXPECT_EQ(item->M_item()->name, "First");
  EXPECT_EQ(item->sortPriority, 0);  // a category outside the map sorts with weapons
  item->InitializeItem(9);           // no such shape: the set-up is abandoned
  // The item still has the record from the earlier call, so a failed set-up does not leave it half
  // changed.
  EXPECT_EQ(item->M_item()->name, "First");
  EXPECT_TRUE(log.Contains("names no shape 'Triangle'", engine::LogLevel::Error));
}

TEST_F(ItemCatalogueTest, AReloadReplacesTheListAndLeavesItemsTheirRecords) {
  auto* item = Create("Item")->AddComponent<InventoryItem>();
  item->InitializeItem("warrior_sword_common");
  ItemList::LoadData();
  EXPECT_EQ(ItemList::items.size(), 15u);  // no duplicates from the first load
  LoadDocument(
      R"({"items": [{"id_i": 1, "id_s": "warrior_sword_common", "shape": "Rectangle", "name": "Renamed"}]})");
  ASSERT_EQ(ItemList::items.size(), 1u);
  EXPECT_EQ(item->M_item()->name, "Common Sword");
  // The new document gives no height and would yield the default of 1, so 2 shows that the item
  // still uses its first record.
  EXPECT_EQ(item->M_item()->height, 2);
}

TEST_F(ItemCatalogueTest, UnusableDocumentsGiveAnEmptyCatalogueThatItemsSurvive) {
  // In turn: no "items" key, text that breaks off, and "items" as an object instead of an array.
  for (const char* text : {R"({"other": []})", R"({"items": [)", R"({"items": {"id_i": 1}})"}) {
    LoadDocument(text);
    EXPECT_TRUE(ItemList::items.empty()) << text;
  }
  EXPECT_TRUE(log.Contains("cannot be read", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("\"items\" is not an array of records", engine::LogLevel::Error));
  auto* item = Create("Item")->AddComponent<InventoryItem>();
  item->InitializeItem(1);
  // With an empty list there is no first record to fall back on, so the record stays null while
  // the number asked for is still kept.
  EXPECT_EQ(item->M_item(), nullptr);
  EXPECT_EQ(item->id_i, 1);
}

// One mistyped value used to drop the whole catalogue, and then nothing could be rolled.
TEST_F(ItemCatalogueTest, AMistypedFieldKeepsItsDefaultAndCostsNoOtherFieldOrRecord) {
  LoadDocument(R"({"items": [
    {"id_i": 1, "id_s": "warrior_sword_common", "shape": "Rectangle", "description": 5, "width": "2",
     "height": 3},
    "not a record",
    {"id_i": 2, "id_s": "warrior_sword_rare", "shape": "Rectangle", "name": ["Rare"]}]})");
  // The text entry is dropped from the list, yet messages count places in the document: the record
  // at items[1] here is reported as items[2].
  ASSERT_EQ(ItemList::items.size(), 2u);
  EXPECT_EQ(ItemList::items[0].id_s, "warrior_sword_common");
  EXPECT_EQ(ItemList::items[0].description, "");
  // The text "2" is not converted to a number, so the width keeps its default of 1.
  EXPECT_EQ(ItemList::items[0].width, 1);
  EXPECT_EQ(ItemList::items[0].height, 3);
  EXPECT_EQ(ItemList::items[1].id_i, 2);
  EXPECT_EQ(ItemList::items[1].name, "");
  EXPECT_TRUE(log.Contains("items[0].description: expected text, found number; the field keeps its default",
                           engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("items[0].width: expected a number, found string", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("items[1] is not a record; it is left out", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("items[2].name: expected text, found array", engine::LogLevel::Warning));
}

// The footprint is laid out cell by cell, so a side of 2^31 would take gigabytes.
TEST_F(ItemCatalogueTest, AnItemTakesAtMostTheLargestSideFromItsRecord) {
  LoadDocument(R"({"items": [
    {"id_i": 1, "id_s": "warrior_sword_common", "shape": "Rectangle", "width": 2147483648, "height": -5},
    {"id_i": 2, "id_s": "warrior_sword_rare", "shape": "LShapeRight", "width": 1e300, "height": 1e300}]})");
  auto* item = Create("Item")->AddComponent<InventoryItem>();
  item->InitializeItem(1);
  // Two limits apply in turn. 2147483648 is one more than an int holds and is read as 2147483647,
  // the figure in the message below, and then the side is cut to the largest allowed. The height
  // of -5 is raised to 1.
  EXPECT_EQ(item->width, DataLimits::kMaxItemSide);
  EXPECT_EQ(item->height, 1);
  EXPECT_EQ(item->TakenPositions().size(), std::size_t{DataLimits::kMaxItemSide});
  EXPECT_TRUE(log.Contains(
      fmt::format("Item record 1 is 2147483647 x -5 cells; it is taken as {} x 1.", DataLimits::kMaxItemSide),
      engine::LogLevel::Warning));
  item->InitializeItem(2);
  // An L of n x n cells has n in its column and n in its row with the corner shared, so 2n - 1.
  EXPECT_EQ(item->TakenPositions().size(), std::size_t{2 * DataLimits::kMaxItemSide - 1});
}

TEST_F(ItemCatalogueTest, JsonHelperWrapsArraysUnderItems) {
  std::vector<Item> records(2);
  records[0].id_s = "warrior_bow_common";
  records[1].width = 3;
  const std::string text = JsonHelper::ToJson(records);
  // Searching backwards from position 0 can only match at the start, so this tests the prefix.
  EXPECT_EQ(text.rfind(R"({"Items":[{)", 0), 0u) << text;
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_NE(JsonHelper::ToJson(records, true).find('\n'), std::string::npos);

  const std::vector<Item> back = JsonHelper::ListFromJson<Item>(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].id_s, "warrior_bow_common");
  EXPECT_EQ(back[1].width, 3);

  std::vector<Item> list = back;
  JsonHelper::AddToListFromJson(list, R"({"Items": []})");
  EXPECT_EQ(list.size(), 2u);
  JsonHelper::AddToListFromJson(list, text);
  // Adding appends without looking for duplicates: two records plus the same two give four.
  EXPECT_EQ(list.size(), 4u);
  EXPECT_TRUE(JsonHelper::ListFromJson<Item>(R"({"items": [{}]})").empty());  // the wrapper key is "Items"
}

}  // namespace
