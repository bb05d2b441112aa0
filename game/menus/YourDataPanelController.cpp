/*
 * Shows the recorded analytics events as readable lines and removes the record in two steps.
 * Enabling the panel and confirming a deletion both end in Refresh, which asks the service for the
 * path anew and rebuilds both texts, so nothing about the file is kept between calls. The delete
 * button opens the confirmation, and either answer closes it again. References that are not set
 * are skipped throughout.
 */
#include "game/menus/YourDataPanelController.h"

#include <fmt/format.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/analytics/AnalyticsFileView.h"
#include "engine/analytics/AnalyticsService.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MethodVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// Empty in two cases that callers treat alike: no analytics service is current, or the service
// names no local file.
std::optional<std::filesystem::path> AnalyticsFile() {
  const engine::AnalyticsService* service = engine::AnalyticsService::Current();
  return service != nullptr ? service->LocalFile() : std::nullopt;
}

// "MissionStarted" reads "Started".
std::string ShortEventName(const std::string& event) {
  // The prefix is cut only at the front: "BossMission" stays whole, and a bare "Mission" leaves an
  // empty name.
  constexpr std::string_view kMission = "Mission";
  return event.starts_with(kMission) ? event.substr(kMission.size()) : event;
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

}  // namespace

void YourDataPanelController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("fileText", fileText);
  visitor.Field("eventsText", eventsText);
  visitor.Field("deleteButton", deleteButton);
  visitor.Field("confirmation", confirmation);
  visitor.Field("confirmDeleteButton", confirmDeleteButton);
  visitor.Field("cancelDeleteButton", cancelDeleteButton);
}

void YourDataPanelController::Methods(engine::MethodVisitor& visitor) {
  Component::Methods(visitor);
  visitor.Method("DeleteClicked", &YourDataPanelController::DeleteClicked);
  visitor.Method("ConfirmDeleteClicked", &YourDataPanelController::ConfirmDeleteClicked);
  visitor.Method("CancelDeleteClicked", &YourDataPanelController::CancelDeleteClicked);
  visitor.Method("Refresh", &YourDataPanelController::Refresh);
}

void YourDataPanelController::Awake() {
  // The bind helper borrows self only during Awake, while each listener takes its own copy of the
  // Ref and tests it before calling the handler.
  engine::Ref<YourDataPanelController> self = this;
  const auto bind = [&self](const engine::Ref<engine::Button>& button,
                            void (YourDataPanelController::*handler)()) {
    if (button)
      button->onClick.AddListener([self, handler] {
        if (self) (self.Get()->*handler)();
      });
  };
  bind(deleteButton, &YourDataPanelController::DeleteClicked);
  bind(confirmDeleteButton, &YourDataPanelController::ConfirmDeleteClicked);
  bind(cancelDeleteButton, &YourDataPanelController::CancelDeleteClicked);
}

void YourDataPanelController::OnEnable() {
  // A question left open when the panel was last disabled would otherwise still be up.
  ShowConfirmation(false);
  Refresh();
}

void YourDataPanelController::DeleteClicked() {
  ShowConfirmation(true);
}

void YourDataPanelController::CancelDeleteClicked() {
  ShowConfirmation(false);
}

void YourDataPanelController::ConfirmDeleteClicked() {
  ShowConfirmation(false);
  const std::optional<std::filesystem::path> file = AnalyticsFile();
  // The error_code overloads report a failure here instead of throwing. The status is that of a
  // link itself, not of its target, and remove likewise takes away the link and leaves the target
  // alone.
  std::error_code error;
  // Only a file or a link of ours goes: whatever else stands in its place is not the player's record.
  const auto status = file ? std::filesystem::symlink_status(*file, error) : std::filesystem::file_status{};
  if (file && (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status)))
    std::filesystem::remove(*file, error);
  // Refresh overwrites fileText, so it has to run before the failure note is appended; in the
  // other order the note would be lost.
  Refresh();
  if (file && error) {
    engine::Log::Warning("Your data: cannot delete {} ({})", file->string(), error.message());
    if (fileText) fileText->text += "\nCould not delete it: " + error.message();
  }
}

void YourDataPanelController::Refresh() {
  const std::optional<std::filesystem::path> file = AnalyticsFile();
  if (!file) {
    SetText(fileText, "This run keeps no analytics file");
    SetText(eventsText, "");
    // With no path there is nothing to delete, so the button is greyed here as well as at the end
    // of the method.
    if (deleteButton) deleteButton->interactable = false;
    return;
  }
  const engine::AnalyticsFileView view = engine::AnalyticsFileView::Read(*file, kEventsShown);
  const std::string place = file->parent_path().string();
  if (!view.exists) {
    SetText(fileText, fmt::format("No {} (nothing recorded)\nin {}", file->filename().string(), place));
  } else if (!view.regular) {
    SetText(fileText, fmt::format("{} is not a regular file\nin {}", file->filename().string(), place));
  } else {
    SetText(fileText,
            fmt::format("{}, {}\nin {}", file->filename().string(), SizeText(view.sizeBytes), place));
  }
  std::string events;
  for (const std::string& line : view.lastLines) events += (events.empty() ? "" : "\n") + EventLine(line);
  SetText(eventsText, view.lastLines.empty() ? "No events recorded" : events);
  // Interactable says whether there is something to delete; whether the button is visible at all
  // is left to ShowConfirmation.
  if (deleteButton) deleteButton->interactable = view.exists && view.regular;
}

std::string YourDataPanelController::EventLine(const std::string& jsonLine) {
  // With exceptions turned off, broken JSON gives a discarded value. That is not an object, so the
  // check below catches it together with valid JSON that lacks a string "event".
  const nlohmann::json event = nlohmann::json::parse(jsonLine, nullptr, false);
  if (!event.is_object() || !event.contains("event") || !event["event"].is_string())
    return "(unreadable line)";
  // "2025-01-31T18:04:05.123Z" shows as "01-31 18:04".
  const auto at = event.find("time");
  const std::string time = at != event.end() && at->is_string() ? at->get<std::string>() : "";
  // The second cut ends at character 11 + 5 = 16, hence the length check; without it substr could
  // throw on a short string. A missing or short time just drops the time column. Only the length
  // is tested, not the format.
  std::string line = time.size() >= 16 ? time.substr(5, 5) + " " + time.substr(11, 5) + "  " : "";
  line += ShortEventName(event["event"].get<std::string>());
  // A mission written as a string or a fraction is left out, and the rest of the line still shows.
  if (event.contains("mission") && event["mission"].is_number_integer())
    line += " " + std::to_string(event["mission"].get<long long>());
  const auto parameters = event.find("parameters");
  if (parameters != event.end() && parameters->is_object()) {
    const auto name = parameters->find("missionName");
    if (name != parameters->end() && name->is_string()) line += "  " + name->get<std::string>();
  }
  return line;
}

// Steps are of 1024, and the unit is picked before rounding: 1536 bytes give "1.5 KB", while
// 1048575 bytes, one short of a megabyte, give "1024.0 KB". There is no larger unit than MB, so 3
// GB reads "3072.0 MB".
std::string YourDataPanelController::SizeText(unsigned long long bytes) {
  if (bytes < 1024) return fmt::format("{} bytes", bytes);
  if (bytes < 1024 * 1024) return fmt::format("{:.1f} KB", static_cast<double>(bytes) / 1024);
  return fmt::format("{:.1f} MB", static_cast<double>(bytes) / (1024 * 1024));
}

// The confirmation and the delete button take turns: one is hidden while the other shows, so a
// second deletion cannot be asked for from the button while the first waits.
void YourDataPanelController::ShowConfirmation(bool shown) {
  if (confirmation) confirmation->SetActive(shown);
  if (deleteButton) deleteButton->gameObject()->SetActive(!shown);
}
