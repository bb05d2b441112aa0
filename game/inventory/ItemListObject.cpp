/*
 * Reads and writes the catalogue's root object, whose single key "items" holds the list of
 * records.
 */
#include "game/inventory/ItemListObject.h"

#include "engine/data/JsonFields.h"

void from_json(const engine::Json& json, ItemListObject& list) {
  engine::JsonFields fields(json);
  fields("items", list.items);
}

void to_json(engine::Json& json, const ItemListObject& list) {
  engine::JsonFieldWriter fields(json);
  fields("items", list.items);
}
