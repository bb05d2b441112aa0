#pragma once
// The game-over screen's "Save replay" control: builds its button from a template under its own object and,
// on a click, saves the replay of the session so far into the data directory (ReplayArchive), then says
// where it went or why it could not.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class SaveReplayController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "SaveReplayController";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;
  void Awake() override;
  void OnEnable() override;  // each game-over screen starts with no message

  void SaveReplayClicked();

  std::string buttonTemplate = "Prefabs/UI/SaveReplayButton";  // holds "Button" and "Status"
  engine::Ref<engine::Text> statusText;                        // set from the template

 private:
  void SetStatus(const std::string& text);
};
