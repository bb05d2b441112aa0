#pragma once
// The state dump: what a scripted run left behind, for tests and tools to read.
#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {
class Scene;
class SettingsStore;
class RecordingAnalytics;
}  // namespace engine

// {"objects": [{"path", "active", "components": [{"type", fields...}]}], "settings": {...}, "analytics":
// [...]}
nlohmann::ordered_json DumpState(const engine::Scene& scene, const engine::SettingsStore* settings,
                                 const engine::RecordingAnalytics* analytics);
bool WriteStateDump(const std::filesystem::path& path, const nlohmann::ordered_json& dump);
