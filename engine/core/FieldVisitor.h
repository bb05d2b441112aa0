#pragma once
// The one declaration of a component's serialised fields. Each component type lists its fields once in
// `void Fields(FieldVisitor& v)`; template loading, cloning and the state dump are visitors over it.
//
//   void Fields(FieldVisitor& v) override {
//     Base::Fields(v);
//     v.Field("speed", speed);
//     v.Field("target", target);  // Ref<T>: a path inside the template ("HPBar/Filler")
//     v.Field("columns", columns, 1, 64);  // a template or scene outside the range is refused
//     v.Field("leftObjects", leftObjects);  // std::vector<R> of plain records that declare Fields too
//   }
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

// Type-erased access to one Ref<T> field.
struct RefField {
  // Returns the object the reference should hold when it names `target` (the object itself or one of its
  // components), or null when `target` has nothing of the right type.
  Object* (*resolve)(GameObject* target);
  Object* (*get)(const void* ref);
  void (*set)(void* ref, Object* value);
  void* ref;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Field(const char* name, bool& value) = 0;
  virtual void Field(const char* name, int& value) = 0;
  virtual void Field(const char* name, float& value) = 0;
  virtual void Field(const char* name, std::string& value) = 0;
  virtual void Field(const char* name, Vec2& value) = 0;
  virtual void Field(const char* name, Vec3& value) = 0;
  virtual void Field(const char* name, Color& value) = 0;
  virtual void Field(const char* name, std::vector<std::string>& values) = 0;
  virtual void Field(const char* name, std::vector<float>& values) = 0;
  virtual void Reference(const char* name, RefField field) = 0;
  virtual void ReferenceList(const char* name, std::vector<RefField>& fields, void* list,
                             void (*resize)(void* list, size_t size, std::vector<RefField>& fields)) = 0;
  // A whole number that loaded data must keep from min to max; visitors that only write or show fields
  // treat it as any other.
  virtual void Field(const char* name, int& value, int /*min*/, int /*max*/) { Field(name, value); }
  // A list of plain records; `visit` declares element `index`'s fields to the visitor it is given. A
  // reader calls `resize` once, before visiting, so the elements stay put while it holds their references.
  virtual void RecordList(const char* name, void* list, size_t size, void (*resize)(void* list, size_t size),
                          void (*visit)(void* list, size_t index, FieldVisitor& visitor)) = 0;

  template <typename E>
  requires std::is_enum_v<E>
  void Field(const char* name, E& value) {
    int raw = static_cast<int>(value);
    Field(name, raw);
    value = static_cast<E>(raw);
  }

  template <typename T>
  void Field(const char* name, Ref<T>& ref) {
    Reference(name, MakeRefField(ref));
  }

  template <typename T>
  void Field(const char* name, std::vector<Ref<T>>& refs) {
    std::vector<RefField> fields;
    fields.reserve(refs.size());
    for (Ref<T>& ref : refs) fields.push_back(MakeRefField(ref));
    ReferenceList(name, fields, &refs, [](void* list, size_t size, std::vector<RefField>& out) {
      auto& typed = *static_cast<std::vector<Ref<T>>*>(list);
      typed.resize(size);
      out.clear();
      for (Ref<T>& ref : typed) out.push_back(MakeRefField(ref));
    });
  }

  template <typename R>
  requires requires(R& record, FieldVisitor& visitor) { record.Fields(visitor); }
  void Field(const char* name, std::vector<R>& records) {
    RecordList(
        name, &records, records.size(),
        [](void* list, size_t size) { static_cast<std::vector<R>*>(list)->resize(size); },
        [](void* list, size_t index, FieldVisitor& visitor) {
          (*static_cast<std::vector<R>*>(list))[index].Fields(visitor);
        });
  }

  template <typename T>
  static RefField MakeRefField(Ref<T>& ref);
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <typename T>
RefField FieldVisitor::MakeRefField(Ref<T>& ref) {
  RefField field;
  field.resolve = [](GameObject* target) -> Object* {
    if (target == nullptr) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return target;
    } else {
      return target->GetComponent<T>();
    }
  };
  field.get = [](const void* r) -> Object* {
    T* value = static_cast<const Ref<T>*>(r)->Get();
    if constexpr (std::is_base_of_v<Object, T>) {
      return value;
    } else {
      return dynamic_cast<Object*>(value);
    }
  };
  field.set = [](void* r, Object* value) {
    if constexpr (std::is_base_of_v<Object, T>) {
      *static_cast<Ref<T>*>(r) = static_cast<T*>(value);
    } else {
      *static_cast<Ref<T>*>(r) = dynamic_cast<T*>(value);
    }
  };
  field.ref = &ref;
  return field;
}

}  // namespace engine
