#pragma once
// The one way the project turns JSON text into a tree: data documents, templates, scenes, scripts and the
// item catalogue all come through ParseJson, so every reader has the same guards and the same errors.
//
//   Json document = ParseJson(text, "JSON/generalData");  // throws JsonParseError
//
// Guards: nesting deeper than kMaxJsonDepth is refused before the parser descends into it (so neither the
// parser nor the tree's destructor ever goes deeper), numbers beyond the double range ("1e400") are refused,
// and every failure names the file, the line and the column.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

// Deepest nesting of arrays and objects a document may have.
inline constexpr int kMaxJsonDepth = 64;

// A document that cannot be read: invalid JSON or a record field of the wrong type.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Text that is not a document: "<file>: not valid JSON at line L, column C: <reason>". Line and column count
// from 1; a line break belongs to the line it ends.
class JsonParseError : public JsonError {
 public:
  JsonParseError(std::string file, int line, int column, std::string reason);

  const std::string& file() const { return _file; }
  int line() const { return _line; }
  int column() const { return _column; }
  const std::string& reason() const { return _reason; }
  // The message without the file name, for reports that name the file themselves.
  std::string Describe() const;

 private:
  std::string _file;
  int _line;
  int _column;
  std::string _reason;
};

// Parses strict JSON; `file` names the source in errors (empty for text of no file). Throws JsonParseError.
Json ParseJson(std::string_view text, std::string_view file = {});

}  // namespace engine
