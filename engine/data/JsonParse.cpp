#include "engine/data/JsonParse.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Walks the text for the parser and remembers how far it has read, so errors that the parser reports
// without a position (too deep, number overflow) can still name one.
class TrackingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackingIterator() = default;
  TrackingIterator(const char* at, const char** furthest) : _at(at), _furthest(furthest) {}

  reference operator*() const { return *_at; }
  TrackingIterator& operator++() {
    *_furthest = ++_at;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackingIterator& other) const { return _at == other._at; }

 private:
  const char* _at = nullptr;
  const char** _furthest = nullptr;
};

struct TooDeep {};

// Builds the tree from the parser's events (nlohmann's SAX interface), refusing a container that would open
// one level too many before anything of it exists. nlohmann's own callback parser does the same job but
// rescans a container's members each time one of them closes, which makes a list of 200,000 objects take
// minutes.
class TreeBuilder {
 public:
  explicit TreeBuilder(Json& root) : _root(root) {}

  bool null() { return Add(nullptr) != nullptr; }
  bool boolean(bool value) { return Add(value) != nullptr; }
  bool number_integer(Json::number_integer_t value) { return Add(value) != nullptr; }
  bool number_unsigned(Json::number_unsigned_t value) { return Add(value) != nullptr; }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return Add(value) != nullptr; }
  bool string(Json::string_t& value) { return Add(std::move(value)) != nullptr; }
  bool binary(Json::binary_t& value) { return Add(Json::binary(std::move(value))) != nullptr; }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool key(Json::string_t& name) {
    _member = &(*_open.back())[name];
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_array() { return Close(); }
  template <typename Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& error) {
    throw error;
  }

 private:
  Json* Add(Json value) {
    if (_open.empty()) {
      _root = std::move(value);
      return &_root;
    }
    Json& container = *_open.back();
    if (container.is_array()) {
      container.push_back(std::move(value));
      return &container.back();
    }
    *_member = std::move(value);
    return _member;
  }
  bool Open(Json container) {
    if (_open.size() >= static_cast<std::size_t>(kMaxJsonDepth)) throw TooDeep{};
    _open.push_back(Add(std::move(container)));
    return true;
  }
  bool Close() {
    _open.pop_back();
    return true;
  }

  Json& _root;
  // The containers still open, outermost first. Only the innermost one grows, so the pointers to the others
  // stay valid.
  std::vector<Json*> _open;
  Json* _member = nullptr;  // the member the object's latest key made, waiting for its value
};

// nlohmann's messages start with "[json.exception...] parse error at line L, column C: "; keep the rest.
std::string Reason(const Json::exception& error) {
  std::string_view message = error.what();
  const auto bracket = message.find("] ");
  if (bracket != std::string_view::npos) message.remove_prefix(bracket + 2);
  const auto colon = message.find(": ");
  if (message.starts_with("parse error") && colon != std::string_view::npos) message.remove_prefix(colon + 2);
  return std::string(message);
}

// The error for the character at byteIndex, placed the way an editor shows it.
JsonParseError ErrorAt(std::string_view text, std::string_view file, std::size_t byteIndex,
                       std::string reason) {
  byteIndex = std::min(byteIndex, text.size());
  const std::string_view before = text.substr(0, byteIndex);
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  const auto lastBreak = before.rfind('\n');
  const std::size_t column = lastBreak == std::string_view::npos ? byteIndex + 1 : byteIndex - lastBreak;
  return JsonParseError(std::string(file), static_cast<int>(line), static_cast<int>(column),
                        std::move(reason));
}

}  // namespace

JsonParseError::JsonParseError(std::string file, int line, int column, std::string reason)
    : JsonError(file.empty() ? fmt::format("not valid JSON at line {}, column {}: {}", line, column, reason)
                             : fmt::format("{}: not valid JSON at line {}, column {}: {}", file, line, column,
                                           reason)),
      _file(std::move(file)),
      _line(line),
      _column(column),
      _reason(std::move(reason)) {}

std::string JsonParseError::Describe() const {
  return fmt::format("not valid JSON at line {}, column {}: {}", _line, _column, _reason);
}

Json ParseJson(std::string_view text, std::string_view file) {
  const char* furthest = text.data();
  const TrackingIterator first(text.data(), &furthest);
  const TrackingIterator last(text.data() + text.size(), &furthest);
  // The furthest character read is the one the parser stopped on; it is one past it, hence the - 1.
  const auto stoppedAt = [&] {
    return static_cast<std::size_t>(std::max<std::ptrdiff_t>(furthest - text.data() - 1, 0));
  };
  try {
    Json root;
    TreeBuilder builder(root);
    Json::sax_parse(first, last, &builder);
    return root;
  } catch (const TooDeep&) {
    throw ErrorAt(text, file, stoppedAt(), fmt::format("nesting deeper than {} levels", kMaxJsonDepth));
  } catch (const Json::parse_error& error) {
    throw ErrorAt(text, file, error.byte == 0 ? 0 : error.byte - 1, Reason(error));
  } catch (const Json::exception& error) {
    // Number overflow ("1e400") arrives as out_of_range without a position.
    throw ErrorAt(text, file, stoppedAt(), Reason(error));
  }
}

}  // namespace engine
