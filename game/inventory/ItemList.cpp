#include "game/inventory/ItemList.h"

#include "engine/core/Log.h"
#include "engine/core/StaticResets.h"
#include "engine/data/Resources.h"

std::vector<Item> ItemList::items;
std::map<std::string, int> ItemList::types;
ItemListObject ItemList::itemListObject;

namespace {

const engine::StaticResets::Registrar kReset{&ItemList::Clear};

}  // namespace

void ItemList::LoadData() {
  engine::Log::Info("Generating list");
  const std::optional<std::string> text = engine::Resources::LoadText("JSON/itemsData");
  items = {};
  itemListObject = {};
  if (!text) {
    engine::Log::Error("The item catalogue JSON/itemsData is missing; no items can be made.");
  } else {
    try {
      itemListObject = engine::JsonNode::Parse(*text).Get<ItemListObject>();
    } catch (const engine::JsonError& error) {
      engine::Log::Error("The item catalogue JSON/itemsData cannot be read: {}", error.what());
    }
  }
  for (const Item& item : itemListObject.items) items.push_back(item);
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
