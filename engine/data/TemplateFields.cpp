/*
 * Moves declared fields between live components and template JSON. The reader looks up a member by
 * name, checks its type before storing it and marks its position as consumed, so a RejectUnknown
 * call made after the field declarations can throw on whatever is left. Path references are queued
 * with their top object and place, because their targets may not be built yet, while null and live
 * handles are set at once. The writer stores fields under the same names and turns references into
 * paths or handles. Nested records get a reader or writer of their own that shares the parent's
 * context.
 */
#include "engine/data/TemplateFields.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/SpareBuffers.h"
#include "engine/data/HexColor.h"
#include "engine/data/Template.h"

namespace engine {

using nlohmann::ordered_json;

namespace {

// The size check comes first, so `out` needs room for maxCount floats and no more. Entries past
// the array's end keep what the caller put there, which is how optional numbers get their
// defaults. On failure `out` may already be partly filled, so callers read into a local array and
// copy only on success.
bool ReadNumbers(const ordered_json& value, float* out, size_t minCount, size_t maxCount) {
  if (!value.is_array() || value.size() < minCount || value.size() > maxCount) return false;
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<float>();
  }
  return true;
}

// The handle TemplateFieldWriter leaves for a reference to an object outside a copied tree; anything else
// shaped like it (a file's own text or numbers) is no handle.
bool IsLiveHandle(const ordered_json& value) {
  // The upper bound makes the later conversion to uint32_t lossless. Negative or fractional
  // numbers are not stored as unsigned, so they never pass as an index.
  const auto isIndex = [&](const char* key) {
    const auto found = value.find(key);
    return found != value.end() && found->is_number_unsigned() && *found <= UINT32_MAX;
  };
  return value.is_object() && value.size() == 2 && isIndex("$slot") && isIndex("$generation");
}

// A null object gives null, because dynamic_cast passes null through; callers rely on this instead
// of testing first.
GameObject* OwnerObject(Object* object) {
  if (auto* gameObject = dynamic_cast<GameObject*>(object)) return gameObject;
  if (auto* component = dynamic_cast<Component*>(object)) return component->gameObject();
  return nullptr;
}

}  // namespace

// Climbs from the object towards the root, putting each name in front of the path. For an object
// Hand under Arm under the root, the path grows from "Hand" to "Arm/Hand" and is returned when the
// climb meets the root, whose own name is left out. Running out of parents means the object is not
// in the root's tree.
std::string RelativePath(const GameObject& root, const GameObject& object) {
  if (&root == &object) return ".";
  std::string path;
  for (const Transform* at = object.transform(); at != nullptr; at = at->parent()) {
    if (at == root.transform()) return path;
    path.insert(0, path.empty() ? at->gameObject()->name : at->gameObject()->name + "/");
  }
  return {};
}

// --- Reading ---

std::string TemplatePlace::Describe() const {
  // The outer place is described first, so the words read from the file inwards. With an outer
  // place "A: /Unit", prefix ".", text "points" and index 2, the result is "A: /Unit.points[2]".
  std::string words = outer != nullptr ? outer->Describe() : std::string();
  words.append(prefix).append(text);
  if (index >= 0) words.append("[").append(std::to_string(index)).append("]");
  words.append(suffix);
  return words;
}

TemplateFieldReader::TemplateFieldReader(const ordered_json& fields, const TemplatePlace& location,
                                         GameObject* top, std::vector<PendingReference>& pending)
    : _fields(fields), _location(location), _top(top), _pending(pending) {}

// Returns null for an absent member, which the Field methods take as "keep the current value". A
// member counts as consumed as soon as it is found, before its type is checked. Consumption is
// kept by position, so `_fields` must not change while the reader is in use.
const ordered_json* TemplateFieldReader::Member(const char* name) {
  if (!_fields.is_object()) return nullptr;
  auto found = _fields.find(name);
  if (found == _fields.end()) return nullptr;
  const auto position = static_cast<size_t>(std::distance(_fields.begin(), found));
  if (position < 64) {
    _consumedFirst |= uint64_t{1} << position;
  } else {
    // Position 70 is entry 6 of the rest list, so the list grows to 70 - 63 = 7 entries.
    if (_consumedRest.size() <= position - 64) _consumedRest.resize(position - 63);
    _consumedRest[position - 64] = true;
  }
  return &*found;
}

// Always throws, so callers go straight on after a failed check without a return.
void TemplateFieldReader::Fail(const char* name, const std::string& problem) const {
  throw TemplateError(_location.Describe() + "." + name + ": " + problem);
}

// Call this only after every field has been visited, since a member not yet looked up counts as
// unknown. Positions are counted in the same iteration order that Member measures, which
// ordered_json keeps as insertion order.
void TemplateFieldReader::RejectUnknown(std::initializer_list<std::string_view> ignored) const {
  if (!_fields.is_object()) return;
  size_t position = 0;
  for (const auto& [key, value] : _fields.items()) {
    // The test against 64 also keeps the shift within the width of the mask. The rest list grows
    // only as far as the last consumed member, so a position beyond its end was never read.
    const bool consumed = position < 64
                              ? (_consumedFirst >> position & 1) != 0
                              : position - 64 < _consumedRest.size() && _consumedRest[position - 64];
    // Advances before either `continue`, or the positions after a skipped member would no longer
    // match the marks.
    ++position;
    if (consumed) continue;
    if (std::find(ignored.begin(), ignored.end(), key) != ignored.end()) continue;
    throw TemplateError(_location.Describe() + ": unknown field '" + key + "'");
  }
}

void TemplateFieldReader::Field(const char* name, bool& value) {
  const ordered_json* member = Member(name);
  if (member == nullptr) return;
  if (!member->is_boolean()) Fail(name, "expected true or false");
  value = member->get<bool>();
}

void TemplateFieldReader::Field(const char* name, int& value) {
  const ordered_json* member = Member(name);
  if (member == nullptr) return;
  // The number's stored type decides, so 3 is accepted and 3.0 is refused.
  if (member->is_number_integer() && *member >= INT32_MIN && *member <= INT32_MAX) {
    value = member->get<int>();
    return;
  }
  Fail(name, "expected a whole number");
}

// Reads into a local first, so a value outside the range never reaches the component. The range
// applies only to a member that is present: with a minimum of 1, a current value of 0 stays 0
// without an error when the template leaves the field out.
void TemplateFieldReader::Field(const char* name, int& value, int min, int max) {
  const bool present = _fields.is_object() && _fields.contains(name);
  int read = value;
  Field(name, read);
  if (present && (read < min || read > max))
    Fail(name, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  value = read;
}

void TemplateFieldReader::Field(const char* name, float& value) {
  const ordered_json* member = Member(name);
  if (member == nullptr) return;
  // Whole numbers pass as well, so 2 and 2.0 both give 2.0f.
  if (!member->is_number()) Fail(name, "expected a number");
  value = member->get<float>();
}

// Returns a reference into the JSON value rather than a copy, so it is valid only while that value
// lives and is unchanged. The length is counted in bytes: 10000 pass and 10001 fail.
const std::string& TemplateFieldReader::Text(const char* name, const ordered_json& value,
                                             const char* expected) const {
  if (!value.is_string()) Fail(name, expected);
  const auto& text = value.get_ref<const std::string&>();
  if (text.size() > kMaxTextLength)
    Fail(name, "text longer than " + std::to_string(kMaxTextLength) + " bytes");
  return text;
}

void TemplateFieldReader::Field(const char* name, std::string& value) {
  const ordered_json* member = Member(name);
  if (member == nullptr) return;
  const std::string& text = Text(name, *member, "expected text");
  // The old buffer can be swapped out because assign replaces the whole content anyway; a buffer
  // that is already large enough is kept.
  if (value.capacity() < text.size()) value = SpareBuffers<std::string>::Take();  // of a destroyed object
  value.assign(text);
}

void TemplateFieldReader::Field(const char* name, Vec2& value) {
  const ordered_json* member = Member(name);
  if (member == nullptr) return;
  float numbers[2] = {};
  if (!ReadNumbers(*member, numbers, 2, 2)) Fail(name, "expected [x, y]");
  value = {numbers[0], numbers[1]};
}

void TemplateFieldReader::Field(const char* name, Vec3& value) {
  const ordered_json* member = Member(name);
  if (member == nullptr) return;
  // With only two numbers z becomes 0 and does not keep the field's earlier z: [3, 4] gives (3, 4,
  // 0).
  float numbers[3] = {0, 0, 0};
  if (!ReadNumbers(*member, numbers, 2, 3)) Fail(name, "expected [x, y] or [x, y, z]");
  value = {numbers[0], numbers[1], numbers[2]};
}

void TemplateFieldReader::Field(const char* name, Color& value) {
  const ordered_json* member = Member(name);
  if (member == nullptr) return;
  if (member->is_string()) {
    const std::optional<Color> parsed = ParseHexColor(member->get_ref<const std::string&>());
    if (!parsed) Fail(name, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    value = *parsed;
    return;
  }
  // Alpha starts at 1, so three numbers give an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
  float numbers[4] = {1, 1, 1, 1};
  if (!ReadNumbers(*member, numbers, 3, 4)) Fail(name, "expected [r, g, b] or [r, g, b, a] or \"#RRGGBB\"");
  value = {numbers[0], numbers[1], numbers[2], numbers[3]};
}

void TemplateFieldReader::Field(const char* name, std::vector<std::string>& values) {
  const ordered_json* member = Member(name);
  if (member == nullptr) return;
  if (!member->is_array()) Fail(name, "expected a list of texts");
  // The template's list replaces the current one instead of adding to it. An entry that fails
  // later throws with the list partly filled.
  values.clear();
  for (const auto& entry : *member) values.push_back(Text(name, entry, "expected a list of texts"));
}

void TemplateFieldReader::Field(const char* name, std::vector<float>& values) {
  const ordered_json* member = Member(name);
  if (member == nullptr) return;
  if (!member->is_array()) Fail(name, "expected a list of numbers");
  values.clear();
  for (const auto& entry : *member) {
    if (!entry.is_number()) Fail(name, "expected a list of numbers");
    values.push_back(entry.get<float>());
  }
}

void TemplateFieldReader::ReadReference(const char* name, const ordered_json& value, RefField field,
                                        const TemplatePlace& where) {
  if (value.is_null()) {
    field.set(field.ref, nullptr);
  } else if (value.is_string()) {
    // The place is put into words now because `where` is built by the caller for this one read and
    // is gone by the time the reference is resolved.
    _pending.push_back({field, value.get<std::string>(), _top, where.Describe()});
  } else if (IsLiveHandle(value)) {
    // A copy of a live object keeps its references to objects outside the copied tree.
    Object* live = Object::Lookup(value["$slot"].get<uint32_t>(), value["$generation"].get<uint32_t>());
    // A handle whose object can no longer be looked up becomes a null reference, not an error.
    // Otherwise the field resolves from the owning GameObject, even when the handle names a
    // component.
    field.set(field.ref, live ? field.resolve(OwnerObject(live)) : nullptr);
  } else {
    Fail(name, "expected a path inside the file");
  }
}

void TemplateFieldReader::Reference(const char* name, RefField field) {
  const ordered_json* member = Member(name);
  if (member != nullptr) ReadReference(name, *member, field, TemplatePlace{&_location, ".", name});
}

void TemplateFieldReader::ReferenceList(const char* name, std::vector<RefField>& fields, void* list,
                                        void (*resize)(void* list, size_t size,
                                                       std::vector<RefField>& fields)) {
  const ordered_json* member = Member(name);
  if (member == nullptr) return;
  if (!member->is_array()) Fail(name, "expected a list of paths");
  // Must run before the loop, which needs one entry in `fields` for each JSON element.
  resize(list, member->size(), fields);
  for (size_t i = 0; i < member->size(); ++i) {
    ReadReference(name, (*member)[i], fields[i], TemplatePlace{&_location, ".", name, static_cast<long>(i)});
  }
}

void TemplateFieldReader::RecordList(const char* name, void* list, size_t, void (*resize)(void*, size_t),
                                     void (*visit)(void*, size_t, FieldVisitor&)) {
  const ordered_json* member = Member(name);
  if (member == nullptr) return;
  if (!member->is_array()) Fail(name, "expected a list of records");
  // The JSON array alone decides the new length; the size passed in by the caller is not used.
  resize(list, member->size());
  for (size_t i = 0; i < member->size(); ++i) {
    const ordered_json& element = (*member)[i];
    const TemplatePlace where{&_location, ".", name, static_cast<long>(i)};
    if (!element.is_object()) throw TemplateError(where.Describe() + ": expected a record");
    // Each record has its own consumed marks, so an unknown member is reported at its own place,
    // such as ".name[2]". References still go to the shared queue and stay relative to the same
    // top object.
    TemplateFieldReader reader(element, where, _top, _pending);
    visit(list, i, reader);
    reader.RejectUnknown({});
  }
}

// --- Writing ---

TemplateFieldWriter::TemplateFieldWriter(ordered_json& out, const GameObject* root, Foreign foreign)
    : _out(out), _root(root), _foreign(foreign) {}

void TemplateFieldWriter::Field(const char* name, bool& value) {
  _out[name] = value;
}
void TemplateFieldWriter::Field(const char* name, int& value) {
  _out[name] = value;
}
void TemplateFieldWriter::Field(const char* name, float& value) {
  _out[name] = value;
}
void TemplateFieldWriter::Field(const char* name, std::string& value) {
  _out[name] = value;
}
void TemplateFieldWriter::Field(const char* name, Vec2& value) {
  // Braces around plain numbers make a JSON array, here [x, y], the form the reader expects.
  _out[name] = {value.x, value.y};
}
void TemplateFieldWriter::Field(const char* name, Vec3& value) {
  _out[name] = {value.x, value.y, value.z};
}
void TemplateFieldWriter::Field(const char* name, Color& value) {
  _out[name] = {value.r, value.g, value.b, value.a};
}
void TemplateFieldWriter::Field(const char* name, std::vector<std::string>& values) {
  _out[name] = values;
}
void TemplateFieldWriter::Field(const char* name, std::vector<float>& values) {
  _out[name] = values;
}

// A path inside the root's tree is preferred, and `_foreign` matters only when there is no root or
// the target lies outside it. An empty reference is written as JSON null, which the reader turns
// back into null.
ordered_json TemplateFieldWriter::WriteReference(const RefField& field) const {
  Object* target = field.get(field.ref);
  GameObject* owner = OwnerObject(target);
  if (owner == nullptr) return nullptr;
  if (_root != nullptr) {
    std::string inside = RelativePath(*_root, *owner);
    if (!inside.empty()) return inside;
  }
  if (_foreign == Foreign::ScenePath) return owner->Path();
  // Pairs that begin with a string make a JSON object, unlike the number lists above. The handle
  // names the target itself, which may be a component; IsLiveHandle accepts exactly these two
  // keys.
  return {{"$slot", target->SlotIndex()}, {"$generation", target->Generation()}};
}

void TemplateFieldWriter::Reference(const char* name, RefField field) {
  _out[name] = WriteReference(field);
}

// Empty references are written as null entries, so the others keep their index. A list without
// entries is written as [].
void TemplateFieldWriter::ReferenceList(const char* name, std::vector<RefField>& fields, void*,
                                        void (*)(void*, size_t, std::vector<RefField>&)) {
  ordered_json list = ordered_json::array();
  for (const RefField& field : fields) list.push_back(WriteReference(field));
  _out[name] = std::move(list);
}

void TemplateFieldWriter::RecordList(const char* name, void* list, size_t size, void (*)(void*, size_t),
                                     void (*visit)(void*, size_t, FieldVisitor&)) {
  ordered_json records = ordered_json::array();
  for (size_t i = 0; i < size; ++i) {
    // Starting from an object rather than null means a record without fields is written as {},
    // which RecordList accepts when reading.
    ordered_json record = ordered_json::object();
    TemplateFieldWriter writer(record, _root, _foreign);
    visit(list, i, writer);
    records.push_back(std::move(record));
  }
  _out[name] = std::move(records);
}

}  // namespace engine
