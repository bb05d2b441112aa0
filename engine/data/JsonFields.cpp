/*
 * Holds the non-template parts of the JSON field mapping: the checks on the source and target, and
 * errors whose key path grows as they pass outward through Within.
 */
#include "engine/data/JsonFields.h"

#include <fmt/format.h>

namespace engine {
namespace {

std::string Describe(const std::string& path, const std::string& reason) {
  return path.empty() ? reason : fmt::format("field \"{}\": {}", path, reason);
}

}  // namespace

JsonFieldError::JsonFieldError(std::string path, std::string reason)
    : JsonError(Describe(path, reason)), _path(std::move(path)), _reason(std::move(reason)) {}

JsonFieldError JsonFieldError::Within(std::string_view key) const {
  std::string path(key);
  // No dot goes before an index: "width" within "[2]" is "[2].width", and that within "slots" is
  // "slots[2].width".
  if (!_path.empty() && _path.front() != '[') path += '.';
  path += _path;
  return JsonFieldError(std::move(path), _reason);
}

// Even the reader with a skipped list throws here, as that list is set only afterwards.
JsonFields::JsonFields(const Json& source) : _source(source) {
  if (!source.is_object() && !source.is_null()) throw Mismatch("an object", source);
}

JsonFields::JsonFields(const Json& source, std::vector<JsonFieldError>& skipped) : JsonFields(source) {
  _skipped = &skipped;
}

JsonFieldError JsonFields::Mismatch(std::string_view expected, const Json& found) {
  return JsonFieldError("", fmt::format("expected {}, found {}", expected, found.type_name()));
}

JsonFieldError JsonFields::OutOfRange(const Json& found) {
  return JsonFieldError("", fmt::format("value {} is out of range", found.dump()));
}

JsonFieldWriter::JsonFieldWriter(Json& target) : _target(target) {
  // Whatever a non-object target held is dropped.
  if (!_target.is_object()) _target = Json::object();
}

}  // namespace engine
