/*
 * Builds a save button and a status line from a template when the component wakes, and answers a
 * click by having the current replay archive save and showing the outcome as text. Awake normally
 * fills statusText from the built template; SetStatus drops messages while that reference is
 * empty. OnEnable blanks the line, so an earlier result does not linger.
 */
#include "game/menus/SaveReplayController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodVisitor.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/ReplayArchive.h"

void SaveReplayController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("buttonTemplate", buttonTemplate);
  visitor.Field("statusText", statusText);
}

void SaveReplayController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("SaveReplayClicked", &SaveReplayController::SaveReplayClicked);
}

void SaveReplayController::Awake() {
  const auto control = engine::Resources::LoadTemplate(buttonTemplate);
  if (!control) {
    engine::Log::Warning("SaveReplayController: no template at {}", buttonTemplate);
    return;
  }
  engine::GameObject* built = engine::Instantiate(*control, transform());
  if (built == nullptr) return;  // Instantiate has said why
  if (engine::Transform* button = built->transform()->Find("Button")) {
    if (auto* clickable = button->gameObject()->GetComponent<engine::Button>())
      clickable->onClick.AddListener([this] { SaveReplayClicked(); });
  }
  // Looked up apart from the button, so a template that lacks one of the two still gets the other.
  if (engine::Transform* status = built->transform()->Find("Status"))
    statusText = status->gameObject()->GetComponent<engine::Text>();
}

void SaveReplayController::OnEnable() {
  SetStatus("");
}

void SaveReplayController::SaveReplayClicked() {
  ReplayArchive* archive = ReplayArchive::Current();
  if (archive == nullptr) {
    SetStatus("No replay is being recorded");
    return;
  }
  std::string error;
  // An empty result means failure, and error then supplies the reason for both the log and the
  // player.
  if (const auto file = archive->SaveReplay(error)) {
    SetStatus("Replay saved to " + file->string());
  } else {
    engine::Log::Warning("Replay not saved: {}", error);
    SetStatus("Replay not saved: " + error);
  }
}

void SaveReplayController::SetStatus(const std::string& text) {
  if (statusText) statusText->text = text;
}
