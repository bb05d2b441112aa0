#pragma once
// Loads the game's data by resource path ("JSON/generalData", "Prefabs/Warriors/warrior_bow_rare") from
// the assets root. Some paths come from data documents, so every path is confined to the root: a name
// outside [A-Za-z0-9_./-], an empty or absolute name, a "." or ".." segment, or a link that leads outside
// the root is refused with a warning and reads as missing. Containment is checked on the opened file, so a
// link inside the root that points back inside it is fine. A missing resource is an empty result.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;
class Template;
class Texture;
struct Sprite;

class Resources {
 public:
  // An empty path restores the default: the folder "assets" beside the running executable.
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();

  // Text of "<root>/<path>.json", else "<root>/<path>.txt", else "<root>/<path>" as named.
  static std::optional<std::string> LoadText(std::string_view resourcePath);
  // The same, with the file it was read from, for messages that name the file.
  struct TextFile {
    std::string text;
    std::filesystem::path file;  // "<root>/<path>.json" or whichever was found
  };
  static std::optional<TextFile> LoadTextFile(std::string_view resourcePath);
  // Bytes of the first regular file "<root>/<path><extension>" that exists, trying the extensions in order
  // ("" tries the name as is). Loaders of other resource kinds read through this, so they share the
  // confinement.
  static std::optional<std::vector<unsigned char>> LoadBytes(
      std::string_view resourcePath, std::initializer_list<std::string_view> extensions);

  // Sprites drawn once per look (the UI palette): with a variant folder set, LoadTexture (and so every
  // sprite) reads "<folder>/<path>" where that file exists, and "<path>" elsewhere. Empty, the default,
  // reads every sprite at its own path. Every change bumps SpriteVariantRevision, so that holders of
  // resolved sprites know to resolve them again.
  static void SetSpriteVariant(std::string folder);
  static const std::string& SpriteVariant();
  static int SpriteVariantRevision();

  // A template ("Prefabs/Effects/DieEffect") with its `extends` chain resolved; on failure logs the reason
  // and returns null. Parsed templates are kept by path until the root changes; failures are not kept.
  static std::shared_ptr<const Template> LoadTemplate(std::string_view resourcePath);

  // Images and fonts; these live in the render layer (ResourceLoaders.cpp), so the data layer needs no SDL.
  // Decoded results are cached per assets root, path and size for the life of the process.
  //
  // The largest image side drawn from an SVG; bigger hints are reduced to it (a data typo must not exhaust
  // memory).
  static constexpr int kMaxImageSize = 4096;
  // A PNG ("<path>.png") or SVG ("<path>.svg") image. `sizeHint` (pixels) is the box an SVG is fitted into,
  // keeping its aspect; 0 draws it at its own size; PNGs ignore it. Null, with a warning, when the resource
  // is missing or not a PNG or SVG image.
  static std::shared_ptr<Texture> LoadTexture(std::string_view resourcePath, int sizeHint = 0);
  // The whole image as a sprite at 100 pixels per unit, pivot at the centre.
  static std::optional<Sprite> LoadSprite(std::string_view resourcePath, int sizeHint = 0);
  // A font file ("<path>.ttf", ".ttc" or ".otf") at `pointSize` (pixels). Null when it is missing or not a
  // font, reported once per path and size.
  static std::shared_ptr<Font> LoadFont(std::string_view resourcePath, int pointSize);

  // Why a resource path would be refused before the disk is touched ("'..' segment", "absolute path"), or
  // nothing when its form is acceptable; for checks of paths that data documents give.
  static std::optional<std::string> RefusalOf(std::string_view resourcePath);

  // Confines by the opened file's real path alone, the check used where the kernel lacks openat2; for tests.
  static void UseRealPathCheckOnly(bool only);
};

}  // namespace engine
