#pragma once
// The root object of the items document: {"items": [...]}.
#include <vector>

#include "engine/data/JsonNode.h"
#include "game/inventory/Item.h"

struct ItemListObject {
  std::vector<Item> items;  // a document without "items" reads as an empty list
};

void from_json(const engine::Json& json, ItemListObject& list);
void to_json(engine::Json& json, const ItemListObject& list);
