#pragma once
// The item catalogue, kept for the life of the process and rebuilt (not merged) by every LoadData.
// Grid items copy the record they use, so a reload never pulls a record out from under them.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/inventory/Item.h"
#include "game/inventory/ItemListObject.h"

class ItemList {
 public:
  ItemList() = delete;

  // Defined in ItemList.cpp beside their reset, so whatever touches them links that reset.
  static std::vector<Item> items;           // document order
  static std::map<std::string, int> types;  // category name to sort priority

  // Reads "JSON/itemsData". A missing or invalid document leaves an empty catalogue and logs why; a record
  // that is not an object is left out and a field of the wrong type keeps its default, each with a warning.
  static void LoadData();
  // id_i of the first record whose id_s equals `stringId` exactly; nothing when no record has it.
  static std::optional<int> GetIntId(std::string_view stringId);
  // The first record with this id_i, else the catalogue's first record; null only for an empty catalogue.
  static const Item* FindOrFirst(int id_i);
  // Empties the catalogue (tests start from nothing).
  static void Clear();

 private:
  static ItemListObject itemListObject;
};
