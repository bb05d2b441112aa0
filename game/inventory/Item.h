#pragma once
// One catalogue record: the kind of item a grid item stands for, mapped field by field from "JSON/itemsData".
#include <string>

#include <vector>

#include "engine/data/JsonFields.h"
#include "engine/data/JsonNode.h"

struct Item {
  int id_i = 0;      // the key grid items refer to the record by
  std::string id_s;  // the warrior identifier, "warrior_<type>_<tier>"
  std::string type;  // category: sort priority through ItemList::types
  std::string name;  // display name; the grid item's object takes it
  float weight = 0;  // read, unused
  int width = 1;     // footprint in cells, unturned
  int height = 1;
  std::string shape;        // an InventoryShapes name, matched exactly
  std::string description;  // read, unused
  std::string prefabPath;   // template standing for the item in the world
  std::string spritePath;   // picture shown in the grid
  int value = 0;            // read, unused
};

void from_json(const engine::Json& json, Item& item);
// The catalogue's own reading: a field of the wrong type keeps its initial value and is listed in
// `skipped`, so one mistyped field never costs the record. Raises JsonFieldError when `json` is no object.
Item ReadItemKeepingFields(const engine::Json& json, std::vector<engine::JsonFieldError>& skipped);
void to_json(engine::Json& json, const Item& item);
