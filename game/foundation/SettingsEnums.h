#pragma once
// The settings enumerations. Each is stored as its exact enumerator name ("Ultra", "X2",
// "ChineseSimplified"), so the names below are persisted data: ToString and Parse of game/Types.h convert.
#include <array>
#include <string_view>

#include "game/Types.h"

namespace BrindlewoodGames {

enum class SceneToLoadEnum { NONE = 0, LoginScene = 1, MainMenu = 2, LogOutUserScene = 3 };

enum class LanguagesAvailable {
  English = 0,
  Russian = 1,
  Brasil = 2,
  Portugal = 3,
  Turkish = 4,
  Polish = 5,
  Bulgarian = 6,
  German = 7,
  France = 8,
  Italian = 9,
  Spanish = 10,
  Romanian = 11,
  ChineseSimplified = 12,
  Japan = 13,
  Korean = 14,
  Indian = 15,
  Thailand = 16,
  Persian = 17,
  ChineseTraditional = 18
};

enum class QualitySettingsModes { Low = 0, Medium = 1, High = 2, Ultra = 3 };

enum class AntialiasingSettingsModes { Off = 0, X2 = 1, X4 = 2, X8 = 3 };

// The colours of tiers and of the grid's highlights; ColorBlindSafe keeps them apart under the common
// colour-vision deficiencies.
enum class ColorPalette { Standard = 0, ColorBlindSafe = 1 };

}  // namespace BrindlewoodGames

template <>
struct EnumNames<BrindlewoodGames::SceneToLoadEnum> {
  static constexpr std::array<std::string_view, 4> names{"NONE", "LoginScene", "MainMenu", "LogOutUserScene"};
};
template <>
struct EnumNames<BrindlewoodGames::LanguagesAvailable> {
  static constexpr std::array<std::string_view, 19> names{
      "English",           "Russian", "Brasil", "Portugal", "Turkish",  "Polish",
      "Bulgarian",         "German",  "France", "Italian",  "Spanish",  "Romanian",
      "ChineseSimplified", "Japan",   "Korean", "Indian",   "Thailand", "Persian",
      "ChineseTraditional"};
};
template <>
struct EnumNames<BrindlewoodGames::QualitySettingsModes> {
  static constexpr std::array<std::string_view, 4> names{"Low", "Medium", "High", "Ultra"};
};
template <>
struct EnumNames<BrindlewoodGames::AntialiasingSettingsModes> {
  static constexpr std::array<std::string_view, 4> names{"Off", "X2", "X4", "X8"};
};
template <>
struct EnumNames<BrindlewoodGames::ColorPalette> {
  static constexpr std::array<std::string_view, 2> names{"Standard", "ColorBlindSafe"};
};
