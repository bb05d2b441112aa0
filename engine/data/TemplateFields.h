#pragma once
// The visitors that move declared component fields between live components and template JSON.
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine {

class GameObject;

// Where in a template a value sits ("Prefabs/Unit: /Unit/Muzzle [SpriteRenderer]"), kept as a chain of
// pieces and put into words only when an error or a reference needs it, so a build that succeeds spends
// nothing on describing places. Every piece must outlive the chain's use.
struct TemplatePlace {
  TemplatePlace(const TemplatePlace* outerPlace, std::string_view prefixText, std::string_view placeText = {},
                long placeIndex = -1, std::string_view suffixText = {})
      : outer(outerPlace), prefix(prefixText), text(placeText), index(placeIndex), suffix(suffixText) {}

  const TemplatePlace* outer = nullptr;
  std::string_view prefix;
  std::string_view text;
  long index = -1;  // written as "[index]" after the text when not negative
  std::string_view suffix;

  std::string Describe() const;
  // Appends the same words to `words`, with no text of its own on the heap.
  void DescribeInto(std::string& words) const;
};

// A reference read from a template, resolved once the whole tree exists.
struct PendingReference {
  RefField field;
  GameObject* top;  // the top-level object the path is relative to
  // The path and, for errors, the file and place inside it, as stretches of PendingReferences::text.
  size_t pathStart, pathLength;
  size_t locationStart, locationLength;
};

// The references of one build. Their paths and places share one text buffer, so a build that is repeated
// (a shot or an effect every frame) reuses the memory of the last instead of making strings of its own.
struct PendingReferences {
  std::vector<PendingReference> list;
  std::string text;

  void Add(RefField field, GameObject* top, std::string_view path, const TemplatePlace& location);
  std::string_view Path(const PendingReference& reference) const {
    return std::string_view(text).substr(reference.pathStart, reference.pathLength);
  }
  std::string_view Location(const PendingReference& reference) const {
    return std::string_view(text).substr(reference.locationStart, reference.locationLength);
  }
  void Clear() {
    list.clear();
    text.clear();
  }
};

// Reads a JSON object's members into fields. Wrong types, values outside a declared range, texts longer than
// kMaxTextLength and members no field consumed are errors.
class TemplateFieldReader : public FieldVisitor {
 public:
  // Longest text a template may give a field, in bytes: a label, a path or a description, never a book.
  static constexpr size_t kMaxTextLength = 10000;

  TemplateFieldReader(const nlohmann::ordered_json& fields, const TemplatePlace& location, GameObject* top,
                      PendingReferences& pending);
  // Throws TemplateError for any member that no field declaration consumed (except those in `ignored`).
  void RejectUnknown(std::initializer_list<std::string_view> ignored) const;

  void Field(const char* name, bool& value) override;
  void Field(const char* name, int& value) override;
  void Field(const char* name, int& value, int min, int max) override;
  void Field(const char* name, float& value) override;
  void Field(const char* name, std::string& value) override;
  void Field(const char* name, Vec2& value) override;
  void Field(const char* name, Vec3& value) override;
  void Field(const char* name, Color& value) override;
  void Field(const char* name, std::vector<std::string>& values) override;
  void Field(const char* name, std::vector<float>& values) override;
  void Reference(const char* name, RefField field) override;
  void ReferenceList(const char* name, std::vector<RefField>& fields, void* list,
                     void (*resize)(void* list, size_t size, std::vector<RefField>& fields)) override;
  void RecordList(const char* name, void* list, size_t size, void (*resize)(void* list, size_t size),
                  void (*visit)(void* list, size_t index, FieldVisitor& visitor)) override;
  using FieldVisitor::Field;

 private:
  const nlohmann::ordered_json* Member(const char* name);
  const std::string& Text(const char* name, const nlohmann::ordered_json& value, const char* expected) const;
  [[noreturn]] void Fail(const char* name, const std::string& problem) const;
  void ReadReference(const char* name, const nlohmann::ordered_json& value, RefField field,
                     const TemplatePlace& where);

  const nlohmann::ordered_json& _fields;
  const TemplatePlace& _location;
  GameObject* _top;
  PendingReferences& _pending;
  // Which members were read, by their place in the object: a bit each for the first 64, a list past them.
  uint64_t _consumedFirst = 0;
  std::vector<bool> _consumedRest;
};

// Writes fields into a JSON object. References inside `root`'s tree are written as paths from it; others
// either as live handles (for copies) or as their scene path (for the state dump).
class TemplateFieldWriter : public FieldVisitor {
 public:
  enum class Foreign { LiveHandle, ScenePath };
  TemplateFieldWriter(nlohmann::ordered_json& out, const GameObject* root, Foreign foreign);

  void Field(const char* name, bool& value) override;
  void Field(const char* name, int& value) override;
  void Field(const char* name, float& value) override;
  void Field(const char* name, std::string& value) override;
  void Field(const char* name, Vec2& value) override;
  void Field(const char* name, Vec3& value) override;
  void Field(const char* name, Color& value) override;
  void Field(const char* name, std::vector<std::string>& values) override;
  void Field(const char* name, std::vector<float>& values) override;
  void Reference(const char* name, RefField field) override;
  void ReferenceList(const char* name, std::vector<RefField>& fields, void* list,
                     void (*resize)(void* list, size_t size, std::vector<RefField>& fields)) override;
  void RecordList(const char* name, void* list, size_t size, void (*resize)(void* list, size_t size),
                  void (*visit)(void* list, size_t index, FieldVisitor& visitor)) override;
  using FieldVisitor::Field;

 private:
  nlohmann::ordered_json WriteReference(const RefField& field) const;
  nlohmann::ordered_json& _out;
  const GameObject* _root;
  Foreign _foreign;
};

// The path of `object` relative to `root` ("." for the root itself), or empty when it is not below it.
std::string RelativePath(const GameObject& root, const GameObject& object);

}  // namespace engine
