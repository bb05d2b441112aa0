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

class Template;

class Resources {
 public:
  // An empty path restores the default: the folder "assets" beside the running executable.
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();

  // Text of "<root>/<path>.json", else "<root>/<path>.txt", else "<root>/<path>" as named.
  static std::optional<std::string> LoadText(std::string_view resourcePath);
  // Bytes of the first regular file "<root>/<path><extension>" that exists, trying the extensions in order
  // ("" tries the name as is). Loaders of other resource kinds read through this, so they share the
  // confinement.
  static std::optional<std::vector<unsigned char>> LoadBytes(
      std::string_view resourcePath, std::initializer_list<std::string_view> extensions);

  // A template ("Prefabs/Effects/DieEffect") with its `extends` chain resolved; on failure logs the reason
  // and returns null. Each call reads the file again.
  static std::shared_ptr<const Template> LoadTemplate(std::string_view resourcePath);

  // Confines by the opened file's real path alone, the check used where the kernel lacks openat2; for tests.
  static void UseRealPathCheckOnly(bool only);
};

}  // namespace engine
