/*
 * Builds warrior identifiers and reads the unit type back out of them, converting between
 * lower-case pieces and the capitalised names that Parse matches exactly.
 */
#include "game/Types.h"

#include <cctype>

namespace {

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

// Piece `index` of `id` split at every "_", or nothing when the identifier has fewer pieces.
std::optional<std::string_view> IdPiece(std::string_view id, std::size_t index) {
  for (std::size_t i = 0; i < index; ++i) {
    const auto separator = id.find('_');
    if (separator == std::string_view::npos) return std::nullopt;
    id.remove_prefix(separator + 1);
  }
  // For the last piece find gives npos, so substr keeps the rest: piece 1 of "warrior_bow" is
  // "bow".
  return id.substr(0, id.find('_'));
}

}  // namespace

std::string MakeWarriorId(WarriorTier tier, WarriorType type) {
  return "warrior_" + Lowered(ToString(type)) + "_" + Lowered(ToString(tier));
}

std::optional<WarriorType> UnitTypeFromId(std::string_view id) {
  const auto piece = IdPiece(id, 1);
  // "warrior__rare" has an empty piece 1, which names no type.
  if (!piece || piece->empty()) return std::nullopt;
  std::string name(*piece);
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return Parse<WarriorType>(name);
}
