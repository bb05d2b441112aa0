#pragma once
// One enemy kind on the wave preview: its picture and "x N"; the boss framed and named "BOSS" instead.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class WavePreviewEntry : public engine::Component {
 public:
  static constexpr const char* kTypeName = "WavePreviewEntry";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;

  void Show(const std::string& enemyType, const std::string& sprite, int count, bool boss);

  engine::Ref<engine::Image> picture;
  engine::Ref<engine::Text> countLabel;
  engine::Ref<engine::GameObject> bossMark;

  // What it shows, kept for the tests.
  std::string enemyType;
  int count = 0;
  bool boss = false;
};
