#pragma once
// A place in a scene where a UI template is built: when the slot wakes it creates its template as its own
// child, so a panel kept in its own file (Prefabs/UI/...) is placed in a scene by a few lines.
#include <string>

#include "engine/core/Component.h"

class TemplateSlot : public engine::Component {
 public:
  static constexpr const char* kTypeName = "TemplateSlot";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;

  std::string templatePath;  // "Prefabs/UI/BattleSummary"; a missing template is logged and skipped
};
