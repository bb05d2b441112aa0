/*
 * Loads the template named by its data field once, on waking, and instantiates it under this
 * object's transform; a path that loads nothing leaves a warning and adds no child.
 */
#include "game/presentation/TemplateSlot.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"

void TemplateSlot::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("templatePath", templatePath);
}

void TemplateSlot::Awake() {
  const std::shared_ptr<const engine::Template> panel = engine::Resources::LoadTemplate(templatePath);
  if (!panel) {
    engine::Log::Warning("TemplateSlot {}: no template at {}", gameObject()->name, templatePath);
    return;
  }
  engine::Instantiate(*panel, transform());
}
