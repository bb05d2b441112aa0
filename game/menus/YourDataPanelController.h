#pragma once
// The "Your data" panel of the settings tab: what the local analytics file holds (its last events, one line
// each), where it is and how big, and a control that deletes it behind a confirmation. The file is the one
// the analytics service writes (engine::AnalyticsService::LocalFile); the switch that stops it being
// written is the settings tab's analytics row, shown beside the panel. With the switch on, the next event
// starts a new file.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class YourDataPanelController : public engine::Component {
 public:
  static constexpr const char* kTypeName = "YourDataPanelController";
  static constexpr int kEventsShown = 5;

  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Methods(engine::MethodVisitor& visitor) override;
  void Awake() override;
  // Reads the file again and hides the confirmation.
  void OnEnable() override;

  engine::Ref<engine::Text> fileText;    // where the file is and its size, or that there is none
  engine::Ref<engine::Text> eventsText;  // the last events, oldest first
  engine::Ref<engine::Button> deleteButton;
  engine::Ref<engine::GameObject> confirmation;  // shown while a deletion waits for its answer
  engine::Ref<engine::Button> confirmDeleteButton;
  engine::Ref<engine::Button> cancelDeleteButton;

  void DeleteClicked();
  void ConfirmDeleteClicked();
  void CancelDeleteClicked();
  void Refresh();

  // One event line of the file as the panel shows it: "01-31 18:04  Started 3  Battle Started"; a line
  // that is not an event reads "(unreadable line)".
  static std::string EventLine(const std::string& jsonLine);
  // "312 bytes", "1.5 KB", "2.0 MB".
  static std::string SizeText(unsigned long long bytes);

 private:
  void ShowConfirmation(bool shown);
};
