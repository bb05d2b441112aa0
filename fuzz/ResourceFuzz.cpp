// The resource-name check: names from the input are loaded from a temporary assets root whose surroundings
// hold files marked as outside, reached by "..", by links inside the root (relative, absolute, to a sibling
// folder whose name starts like the root's) and by absolute names. Nothing outside the root may ever be read,
// and a name the form check refuses reads as missing.
// Input: the first byte's low bit picks the real-path check instead of openat2; the rest are resource names
// separated by newlines, where '%' stands for the absolute folder that holds the root.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kOutsideMark = "OUTSIDE-THE-ROOT";

fs::path& Surroundings() {
  static fs::path folder;
  return folder;
}

void WriteFile(const fs::path& file, std::string_view text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

void RemoveSurroundings() {
  std::error_code error;
  fs::remove_all(Surroundings(), error);
}

void MakeSurroundings() {
  std::string pattern = (fs::temp_directory_path() / "satchel-resource-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  const fs::path top = pattern;
  Surroundings() = top;
  std::atexit(RemoveSurroundings);
  const fs::path root = top / "assets";
  const std::string outside = std::string(kOutsideMark) + "\n";
  WriteFile(top / "outside.json", outside);
  WriteFile(top / "outside", outside);
  WriteFile(top / "secret" / "data.json", outside);
  WriteFile(top / "assets2" / "data.json", outside);
  WriteFile(root / "JSON" / "inside.json", "{\"inside\": 1}\n");
  WriteFile(root / "Prefabs" / "thing.json", "{\"name\": \"thing\"}\n");
  fs::create_directory_symlink("..", root / "up");
  fs::create_directory_symlink("../secret", root / "secretLink");
  fs::create_directory_symlink("../assets2", root / "sibling");
  fs::create_directory_symlink(top / "secret", root / "absoluteOut");
  fs::create_directory_symlink(root / "JSON", root / "absoluteIn");
  fs::create_directory_symlink("JSON", root / "relativeIn");
  fs::create_symlink("../../outside.json", root / "JSON" / "escape.json");
  fs::create_symlink(top / "outside.json", root / "JSON" / "absolute.json");
  fs::create_symlink("loop", root / "loop");
  // A FIFO must be refused as not a file, not waited on.
  if (::mkfifo((root / "JSON" / "pipe.json").c_str(), 0600) != 0) std::abort();
  engine::Resources::SetRoot(root);
}

void Require(bool condition) {
  if (!condition) std::abort();
}

bool CameFromOutside(std::string_view text) {
  return text.find(kOutsideMark) != std::string_view::npos;
}

std::string Expand(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == '%')
      out += Surroundings().string();
    else
      out += c;
  }
  return out;
}

void CheckName(const std::string& name) {
  const bool refused = engine::Resources::RefusalOf(name).has_value();
  const auto text = engine::Resources::LoadText(name);
  if (text) Require(!refused && !CameFromOutside(*text));
  const auto bytes = engine::Resources::LoadBytes(name, {"", ".json", "/data.json"});
  if (bytes) {
    Require(!refused);
    Require(!CameFromOutside(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEcho(false);
  MakeSurroundings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  engine::Resources::UseRealPathCheckOnly((data[0] & 1) != 0);
  std::string_view names(reinterpret_cast<const char*>(data + 1), size - 1);
  while (!names.empty()) {
    const std::size_t end = names.find('\n');
    CheckName(Expand(names.substr(0, end)));
    names = end == std::string_view::npos ? std::string_view() : names.substr(end + 1);
  }
  return 0;
}
