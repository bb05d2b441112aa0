/*
 * Compares a parsed JSON document with what its reader expects and turns each mismatch into a
 * DataProblem. The caller walks the document, extending a KeyPath with every step down, and passes
 * each value with its path to the checks. Findings go through Report, which looks the path's
 * pointer up in the source text for a line and column and appends to the caller's list. That list
 * is held by reference, so it must outlive the checker.
 */
#include "game/data/DocumentChecker.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

using engine::Json;

namespace {

constexpr std::size_t kLongestQuotedValue = 40;

// Edit distance with swaps of neighbours counted as one edit, for suggesting the key a typo was meant to be.
std::size_t Distance(std::string_view a, std::string_view b) {
  // The casts matter: tolower is undefined for negative values, which bytes of non-ASCII text are
  // where char is signed.
  const auto same = [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  };
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] =
          std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
      // The last two characters are swapped: "mvoeSpeed" is one edit from "moveSpeed", not two.
      // The index guards keep i - 2 and j - 2 from wrapping below zero.
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1])) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

std::string UnknownKeyMessage(std::string_view key, std::span<const std::string_view> known) {
  constexpr std::size_t kLongestTypo = 64;  // beyond it a key is no misspelling, and comparing costs
  const auto closest =
      key.size() > kLongestTypo
          ? known.end()
          : std::min_element(known.begin(), known.end(), [&](std::string_view a, std::string_view b) {
              return Distance(key, a) < Distance(key, b);
            });
  // A short key is too far from everything for a guess to mean anything ("6" is no misspelt "1").
  const std::size_t distance = closest == known.end() ? key.size() : Distance(key, *closest);
  // Both limits must hold: at most two edits, and at most a third of the key's length. Two edits
  // pass for a six-letter key (6 <= 6) but not for a five-letter one (6 > 5).
  if (closest != known.end() && distance <= 2 && 3 * distance <= key.size()) {
    return fmt::format("unknown key, never read; did you mean \"{}\"?", *closest);
  }
  if (known.size() <= 6) {
    std::string list;
    for (const std::string_view name : known) list += fmt::format("{}\"{}\"", list.empty() ? "" : ", ", name);
    return fmt::format("unknown key, never read; the keys read here are {}", list);
  }
  return "unknown key, never read";
}

// "12" for a key "Wave_12": digits from 1 with no leading zero.
bool IsNumberFromOne(std::string_view digits) {
  // At most nine digits, so std::stoul in NumberedInSequence cannot go out of range. "01" is
  // refused because lookups are built from plain numbers and would ask for "1".
  return !digits.empty() && digits.size() <= 9 && digits.front() != '0' &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A key as it can stand in a one-line report: control characters written as \xNN.
std::string Printable(std::string_view key) {
  std::string text;
  for (const char c : key) {
    // Without the cast, UTF-8 bytes above 0x7f would be negative where char is signed and be
    // escaped like control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      text += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
    } else {
      text += c;
    }
  }
  return text;
}

bool IsNumber(const FieldRule& rule) {
  return rule.kind == FieldRule::Kind::Integer || rule.kind == FieldRule::Kind::Float;
}

std::string Bound(double value) {
  return fmt::format("{}", value);
}

}  // namespace

// The shown path keeps a "/" inside a key as it is, while the pointer escapes it, or the key would
// count as two steps.
KeyPath KeyPath::Member(std::string_view key) const {
  KeyPath member;
  member._shown = _shown.empty() ? Printable(key) : fmt::format("{}/{}", _shown, Printable(key));
  member._pointer = fmt::format("{}/{}", _pointer, engine::JsonPositions::EscapeStep(key));
  return member;
}

KeyPath KeyPath::Element(std::size_t index) const {
  KeyPath element;
  element._shown = fmt::format("{}[{}]", _shown, index);
  element._pointer = fmt::format("{}/{}", _pointer, index);
  return element;
}

// _positions is built from _source.text, not from the moved-from parameter, so _source must stay
// declared before it: members are initialised in declaration order.
DocumentChecker::DocumentChecker(std::string document, DataDocument source, Json root,
                                 std::vector<DataProblem>& problems)
    : _document(std::move(document)),
      _source(std::move(source)),
      _root(std::move(root)),
      _positions(engine::JsonPositions::Of(_source.text)),
      _problems(problems) {}

void DocumentChecker::Report(const KeyPath& path, std::string message) {
  DataProblem problem{_document, _source.file, path.Shown(), 0, 0, std::move(message)};
  if (const auto position = _positions.FindNearest(path.Pointer())) {
    problem.line = position->line;
    problem.column = position->column;
  }
  _problems.push_back(std::move(problem));
}

std::string DocumentChecker::Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      if (text.size() > kLongestQuotedValue) return "text";
      // Invalid UTF-8 is replaced because dump throws on it by default, which would end the check
      // instead of describing the value.
      return fmt::format("text {}", value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    default:
      return fmt::format("number {}", value.dump());
  }
}

bool DocumentChecker::IsObject(const Json& value, const KeyPath& path) {
  if (value.is_object()) return true;
  Report(path, fmt::format("not an object (found {})", Describe(value)));
  return false;
}

// The result points into `object`, so it is good only while that value lives unchanged.
const Json* DocumentChecker::ObjectMember(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_object() ? &*found : nullptr;
}

const std::string* DocumentChecker::TextMember(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? &found->get_ref<const std::string&>() : nullptr;
}

// Expects an object, so IsObject comes first: items() on an array would offer its indices as keys.
// Unknown keys are reported before missing ones, and a misspelt required key gives both:
// "maxHeath" as unknown and "maxHealth" as missing.
void DocumentChecker::Fields(const Json& object, const KeyPath& path, std::span<const FieldRule> rules) {
  std::vector<std::string_view> known;
  known.reserve(rules.size());
  for (const FieldRule& rule : rules) known.emplace_back(rule.key);
  for (const auto& [key, value] : object.items()) {
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      Report(path.Member(key), UnknownKeyMessage(key, known));
    }
  }
  for (const FieldRule& rule : rules) {
    const auto found = object.find(rule.key);
    if (found == object.end()) {
      if (rule.required) Report(path.Member(rule.key), IsNumber(rule) ? "missing; it reads as 0" : "missing");
    } else {
      CheckField(rule, *found, path.Member(rule.key));
    }
  }
}

void DocumentChecker::CheckField(const FieldRule& rule, const Json& value, const KeyPath& path) {
  using Kind = FieldRule::Kind;
  const auto mismatch = [&](const char* expected) {
    Report(path, fmt::format("not {} (found {})", expected, Describe(value)));
  };
  switch (rule.kind) {
    case Kind::Text:
      if (!value.is_string()) mismatch("text");
      return;
    case Kind::Object:
      if (!value.is_object()) mismatch("an object");
      return;
    case Kind::Array:
      if (!value.is_array()) mismatch("an array");
      return;
    case Kind::Integer:
    case Kind::Float:
      break;
  }
  if (!value.is_number()) {
    mismatch("a number");
    return;
  }
  const double exact = value.get<double>();
  // An Integer rule accepts 5.9 and tests it as 5, so it passes a maximum of 5; 0.9 becomes 0 and
  // fails a minimum of 1. Messages quote the number uncut.
  const double read = rule.kind == Kind::Integer ? std::trunc(exact) : exact;
  // Tested first because it also covers values below the minimum, so a number gets at most one
  // message. The maximum itself is allowed.
  if (rule.aboveMin && read <= rule.min) {
    Report(path, fmt::format("out of range: {} is not above {}", value.dump(), Bound(rule.min)));
  } else if (read < rule.min) {
    Report(path, fmt::format("out of range: {} is below {}", value.dump(), Bound(rule.min)));
  } else if (read > rule.max) {
    Report(path, fmt::format("out of range: {} is above {}", value.dump(), Bound(rule.max)));
  }
}

void DocumentChecker::NumberedKeys(const Json& object, const KeyPath& path, std::string_view prefix) {
  for (const auto& [key, value] : object.items()) {
    const std::string_view name = key;
    // The prefix test must come first, as substr throws when the key is shorter than the prefix.
    // Gaps are accepted here: 1 and 3 without 2 pass.
    if (!name.starts_with(prefix) || !IsNumberFromOne(name.substr(prefix.size()))) {
      Report(path.Member(key),
             fmt::format("unknown key, never read; the keys read here are {}1, {}2, ...", prefix, prefix));
    }
  }
}

// With Wave_1, Wave_2 and Wave_4 the count is 3, so Wave_4 is reported as out of sequence and
// Wave_3 as missing. Keys are unique, so there is one missing number for each unread key; an empty
// object reports nothing.
void DocumentChecker::NumberedInSequence(const Json& object, const KeyPath& path, std::string_view prefix) {
  const std::size_t count = object.size();
  const auto numbered = [&](std::size_t n) { return fmt::format("{}{}", prefix, n); };
  for (const auto& [key, value] : object.items()) {
    const std::string_view name = key;
    const std::string_view digits =
        name.starts_with(prefix) ? name.substr(prefix.size()) : std::string_view{};
    const bool read = IsNumberFromOne(digits) && std::stoul(std::string(digits)) <= count;
    if (!read) {
      Report(path.Member(key), fmt::format("out of sequence: with {} members only {}1 to {}{} are read",
                                           count, prefix, prefix, count));
    }
  }
  for (std::size_t n = 1; n <= count; ++n) {
    if (!object.contains(numbered(n))) {
      Report(
          path.Member(numbered(n)),
          fmt::format("missing: members are numbered from {}1 without gaps, so it reads as empty", prefix));
    }
  }
}
