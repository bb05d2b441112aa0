/*
 * Loads the item catalogue from its JSON document into static lists and answers lookups by text or
 * integer identifier. LoadData parses the text, has it read record by record, then copies the
 * records into the list that the lookups search and refills the category priorities. Lookups scan
 * in document order, so the first of several records sharing an identifier wins.
 */
#include "game/inventory/ItemList.h"

#include "engine/core/Log.h"
#include "engine/core/StaticResets.h"
#include "engine/data/Resources.h"

std::vector<Item> ItemList::items;
std::map<std::string, int> ItemList::types;
ItemListObject ItemList::itemListObject;

namespace {

const engine::StaticResets::Registrar kReset{&ItemList::Clear};

constexpr const char* kCatalogue = "JSON/itemsData";

// Record by record and field by field, so that one mistyped value costs only itself: the field keeps its
// initial value and the record stays. Everything passed over is logged; the data check names its line.
ItemListObject ReadCatalogue(const engine::JsonNode& document) {
  ItemListObject catalogue;
  const engine::JsonNode records = document["items"];
  if (records.Exists() && !records.Raw()->is_array()) {
    engine::Log::Error("The item catalogue {}: \"items\" is not an array of records; no items can be made.",
                       kCatalogue);
    return catalogue;
  }
  for (int index = 0; index < records.Count(); ++index) {
    const engine::Json& record = *records.At(index).Raw();
    if (!record.is_object()) {
      // The index is the place in the document, not in the result: with a bare number between two
      // records, the second record is reported as items[2] but stored at position 1.
      engine::Log::Warning("The item catalogue {}: items[{}] is not a record; it is left out.", kCatalogue,
                           index);
      continue;
    }
    std::vector<engine::JsonFieldError> skipped;
    catalogue.items.push_back(ReadItemKeepingFields(record, skipped));
    for (const engine::JsonFieldError& error : skipped) {
      engine::Log::Warning("The item catalogue {}: items[{}].{}: {}; the field keeps its default.",
                           kCatalogue, index, error.Path(), error.Reason());
    }
  }
  return catalogue;
}

}  // namespace

void ItemList::LoadData() {
  engine::Log::Info("Generating list");
  const std::optional<std::string> text = engine::Resources::LoadText(kCatalogue);
  // Emptied before the text is checked, so a failed load leaves nothing of the previous catalogue.
  // Pointers handed out by FindOrFirst are invalid from here on.
  items = {};
  itemListObject = {};
  if (!text) {
    engine::Log::Error("The item catalogue {} is missing; no items can be made.", kCatalogue);
  } else {
    try {
      // Assigned only once the whole document has been read; a parse error leaves the list empty.
      itemListObject = ReadCatalogue(engine::JsonNode::Parse(*text));
    } catch (const engine::JsonError& error) {
      engine::Log::Error("The item catalogue {} cannot be read: {}", kCatalogue, error.what());
    }
  }
  for (const Item& item : itemListObject.items) items.push_back(item);
  // Set even when the load failed, so the priorities do not depend on the document.
  types = {{"Weapon", 0}, {"Potion", 1}, {"Equipment", 2}};
}

std::optional<int> ItemList::GetIntId(std::string_view stringId) {
  for (const Item& item : items) {
    if (item.id_s == stringId) return item.id_i;
  }
  return std::nullopt;
}

const Item* ItemList::FindOrFirst(int id_i) {
  for (const Item& item : items) {
    if (item.id_i == id_i) return &item;
  }
  return items.empty() ? nullptr : &items.front();
}

void ItemList::Clear() {
  items.clear();
  types.clear();
  itemListObject = {};
}
