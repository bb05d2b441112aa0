#pragma once
// The game's shared enumerations and their names. Names are exact (case included) because they are stored
// in the settings store, written in the data documents and parsed from identifiers.
//   ToString(WarriorType::Bow) == "Bow";   Parse<WarriorTier>("Rare") == WarriorTier::Rare
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class WarriorType { Bow = 0, Catapult = 1, Potion = 2, Shield = 3, Sword = 4 };
enum class WarriorTier { Common = 0, Rare = 1, Epic = 2 };
enum class InventoryShapes { Rectangle = 0, LShapeRight = 1, LShapeLeft = 2 };
enum class HighlightState { Default = 0, Hovered = 1, Selected = 2, Collision = 3, Merge = 4 };
enum class DifficultyInGame { Easy = 0, Medium = 1, Hard = 2 };

// The enumerator names of each enumeration, indexed by value (every enumeration counts up from 0).
template <typename T>
struct EnumNames;

template <>
struct EnumNames<WarriorType> {
  static constexpr std::array<std::string_view, 5> names{"Bow", "Catapult", "Potion", "Shield", "Sword"};
};
template <>
struct EnumNames<WarriorTier> {
  static constexpr std::array<std::string_view, 3> names{"Common", "Rare", "Epic"};
};
template <>
struct EnumNames<InventoryShapes> {
  static constexpr std::array<std::string_view, 3> names{"Rectangle", "LShapeRight", "LShapeLeft"};
};
template <>
struct EnumNames<HighlightState> {
  static constexpr std::array<std::string_view, 5> names{"Default", "Hovered", "Selected", "Collision",
                                                         "Merge"};
};
template <>
struct EnumNames<DifficultyInGame> {
  static constexpr std::array<std::string_view, 3> names{"Easy", "Medium", "Hard"};
};

// Every value of an enumeration in ascending order, for loops over all types or tiers.
template <typename T>
constexpr auto AllValues() {
  std::array<T, EnumNames<T>::names.size()> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<T>(i);
  return values;
}

// The exact enumerator name; an empty view for a value outside the enumeration.
template <typename T>
constexpr std::string_view ToString(T value) requires requires {
  EnumNames<T>::names;
}
{
  const auto index = static_cast<std::size_t>(value);
  return index < EnumNames<T>::names.size() ? EnumNames<T>::names[index] : std::string_view{};
}

// The value whose exact name (case-sensitive) is `name`, or nothing.
template <typename T>
constexpr std::optional<T> Parse(std::string_view name) requires requires {
  EnumNames<T>::names;
}
{
  for (std::size_t i = 0; i < EnumNames<T>::names.size(); ++i) {
    if (EnumNames<T>::names[i] == name) return static_cast<T>(i);
  }
  return std::nullopt;
}

// "warrior_" + lower-case type + "_" + lower-case tier, e.g. "warrior_catapult_rare". Tier comes first among
// the arguments and type first in the text, as everywhere the identifier is built.
std::string MakeWarriorId(WarriorTier tier, WarriorType type);

// The WarriorType named by the second "_"-separated piece of a warrior or enemy identifier, its first
// letter upper-cased ("enemy_bow_skeleton" gives Bow); nothing when that piece is missing or names no type.
std::optional<WarriorType> UnitTypeFromId(std::string_view id);
