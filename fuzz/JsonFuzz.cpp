// The JSON reader and the lenient reads on top of it. Input: a document, then optionally a NUL byte and a
// chain of keys separated by '/' ("Worlds/World_1/Waves/3") to read through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/data/JsonNode.h"

namespace {

void ReadEveryWay(const engine::JsonNode& node) {
  (void)node.AsInt();
  (void)node.AsFloat();
  (void)node.AsString();
  (void)node.Count();
  for (const std::string& key : node.Keys()) (void)node[key].Exists();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  engine::JsonNode at;
  try {
    at = engine::JsonNode::Parse(input.substr(0, split), "fuzz");
  } catch (const engine::JsonParseError& error) {
    if (error.line() < 1 || error.column() < 1) std::abort();
    return 0;
  }
  std::string_view chain = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  while (true) {
    ReadEveryWay(at);
    if (chain.empty()) break;
    const std::size_t slash = chain.find('/');
    const std::string key(chain.substr(0, slash));
    chain = slash == std::string_view::npos ? std::string_view() : chain.substr(slash + 1);
    const engine::JsonNode byKey = at[key];
    at = byKey.Exists() ? byKey : at.At(std::atoi(key.c_str()));
  }
  return 0;
}
