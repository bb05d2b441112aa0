/*
 * Maps a catalogue record to and from JSON through one list of key and member pairs, shared by
 * strict reading, tolerant reading and writing, so the three cannot disagree on a key.
 */
#include "game/inventory/Item.h"

#include "engine/data/JsonFields.h"

namespace {

// Self is deduced, so the same list binds to a mutable item for reading and a const one for
// writing.
template <typename Fields, typename Self>
void DeclareFields(Fields& f, Self& item) {
  f("id_i", item.id_i)("id_s", item.id_s)("type", item.type)("name", item.name)("weight", item.weight)(
      "width", item.width)("height", item.height)("shape", item.shape)("description", item.description)(
      "prefabPath", item.prefabPath)("spritePath", item.spritePath)("value", item.value);
}

}  // namespace

void from_json(const engine::Json& json, Item& item) {
  engine::JsonFields fields(json);
  DeclareFields(fields, item);
}

Item ReadItemKeepingFields(const engine::Json& json, std::vector<engine::JsonFieldError>& skipped) {
  Item item;
  engine::JsonFields fields(json, skipped);
  DeclareFields(fields, item);
  return item;
}

void to_json(engine::Json& json, const Item& item) {
  engine::JsonFieldWriter fields(json);
  DeclareFields(fields, item);
}
