#pragma once
// A small label across the top of the canvas that tells the player, each time the settings store stops
// saving (a full disk, a read-only folder, the file replaced), that progress is not being saved; the game
// goes on with the values in memory. The store's own warning carries the details to the log.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Scene;
class Text;
}  // namespace engine

class SaveProblemNotice : public engine::Component {
 public:
  static constexpr const char* kMessage = "progress is not being saved";

  // Adds the notice under the scene's first canvas; a scene without one gets none (null).
  static SaveProblemNotice* Install(engine::Scene& scene);

  static constexpr const char* kTypeName = "SaveProblemNotice";

  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Update() override;

  bool IsShowing() const;

  engine::Ref<engine::Text> label;
  float visibleSeconds = 6;  // game seconds the notice stays up

 private:
  bool _wasSaving = true;
  float _shownFor = 0;
};
