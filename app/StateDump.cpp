/*
 * Turns a scene, its stored settings and its recorded analytics events into one JSON document, and
 * writes such a document to a file. DumpState visits the scene's objects and passes each to
 * DumpObject, then adds the settings and the events. WriteStateDump is a separate step that takes
 * the finished document. Keys stay in the order they are added, because the JSON type is the
 * ordered one.
 */
#include "app/StateDump.h"

#include <string>

#include "engine/analytics/RecordingAnalytics.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/FileWriter.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/TemplateFields.h"

using nlohmann::ordered_json;

namespace {

ordered_json DumpObject(engine::GameObject& object) {
  ordered_json entry = {{"path", object.Path()}, {"active", object.activeInHierarchy()}};
  // The tag key appears only for an object whose tag differs from "Untagged".
  if (object.tag() != "Untagged") entry["tag"] = object.tag();
  ordered_json components = ordered_json::array();
  for (const auto& component : object.components()) {
    ordered_json fields = {{"type", component->TypeName()}};
    engine::TemplateFieldWriter writer(fields, nullptr, engine::TemplateFieldWriter::Foreign::ScenePath);
    // The component writes its own fields into the object that already holds "type", so this must
    // come before the move below.
    component->Fields(writer);
    components.push_back(std::move(fields));
  }
  entry["components"] = std::move(components);
  return entry;
}

}  // namespace

ordered_json DumpState(const engine::Scene& scene, const engine::SettingsStore* settings,
                       const engine::RecordingAnalytics* analytics) {
  ordered_json dump;
  ordered_json objects = ordered_json::array();
  scene.ForEachObject([&](engine::GameObject& object) { objects.push_back(DumpObject(object)); });
  dump["objects"] = std::move(objects);
  ordered_json values = ordered_json::object();
  // A null store still leaves an empty "settings" object, just as null analytics leaves an empty
  // "analytics" array, so readers find all three top-level keys either way.
  if (settings != nullptr) {
    for (const engine::SettingEntry& entry : settings->Entries()) {
      // The visit passes on the value in its held type, so a number stays a JSON number and text
      // stays a string.
      std::visit([&](const auto& value) { values[entry.key] = value; }, entry.value);
    }
  }
  dump["settings"] = std::move(values);
  ordered_json events = ordered_json::array();
  if (analytics != nullptr) {
    for (const engine::AnalyticsEvent& event : analytics->Events()) {
      ordered_json line = {{"event", event.name}};
      if (event.missionNumber) line["missionNumber"] = *event.missionNumber;
      line["parameters"] = event.parameters;
      events.push_back(std::move(line));
    }
  }
  dump["analytics"] = std::move(events);
  return dump;
}

bool WriteStateDump(const std::filesystem::path& path, const ordered_json& dump) {
  // Stored keys and values are whatever was saved, not necessarily UTF-8: bad bytes become U+FFFD rather
  // than throwing out of the dump.
  const std::string text = dump.dump(2, ' ', false, ordered_json::error_handler_t::replace) + '\n';
  std::string error;
  if (!engine::WriteWholeFile(path, text, error)) {
    engine::Log::Error("Could not write the state dump to {}: {}", path.string(), error);
    return false;
  }
  return true;
}
