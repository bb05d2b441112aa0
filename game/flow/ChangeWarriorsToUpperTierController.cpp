/*
 * Swaps the warriors on the field for those of the next tier when the debug key is pressed.
 * UpgradeWarriorsTier works in two passes, first recording and destroying the old warriors, then
 * creating the new ones from the records.
 */
#include "game/flow/ChangeWarriorsToUpperTierController.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticResets.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "engine/input/Input.h"
#include "game/battle/WarriorController.h"
#include "game/flow/GameManagerController.h"

namespace {

const engine::StaticResets::Registrar kReset{[] { ChangeWarriorsToUpperTierController::keyEnabled = false; }};

// The tiers form a ring, so three presses lead back to the first. The return after the switch
// covers a value outside the enumeration.
WarriorTier NextTier(WarriorTier tier) {
  switch (tier) {
    case WarriorTier::Common:
      return WarriorTier::Rare;
    case WarriorTier::Rare:
      return WarriorTier::Epic;
    case WarriorTier::Epic:
      return WarriorTier::Common;
  }
  return WarriorTier::Common;
}

std::string LowerCase(std::string_view name) {
  std::string text(name);
  // std::tolower is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // An empty search text matches at every position, so the loop would never end.
  if (from.empty()) return text;
  // The search goes on behind the inserted text, so a replacement that contains the search text is
  // not replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Copies of what the second pass needs, because the warrior itself has been given up for
// destruction by then.
struct RecordedWarrior {
  WarriorTier tier;
  engine::Vec3 position;
  std::string warriorID;
};

}  // namespace

void ChangeWarriorsToUpperTierController::Update() {
  if (keyEnabled && engine::Input::GetKeyDown(engine::KeyCode::F9)) UpgradeWarriorsTier();
}

void ChangeWarriorsToUpperTierController::UpgradeWarriorsTier() {
  const GameManagerController* manager = GameManagerController::instance;
  std::vector<RecordedWarrior> recorded;
  for (WarriorController* warrior : scene().FindObjectsOfType<WarriorController>()) {
    // Without a manager the name is empty and parses to no tier, so every warrior stays as it is.
    const std::string tierName =
        manager ? manager->warriorsData[warrior->warriorID]["Tier"].AsString() : std::string{};
    const std::optional<WarriorTier> tier = Parse<WarriorTier>(tierName);
    if (!tier) {
      engine::Log::Warning("{} has no Tier in the warriors document; it keeps its tier.", warrior->warriorID);
      continue;
    }
    recorded.push_back({*tier, warrior->transform()->position(), warrior->warriorID});
    scene().Destroy(warrior->gameObject());
  }
  for (const RecordedWarrior& warrior : recorded) {
    // For example, "warrior_bow_common" of tier Common becomes "warrior_bow_rare", and
    // "warrior_bow_epic" becomes "warrior_bow_common".
    const std::string id = ReplaceAll(warrior.warriorID, LowerCase(ToString(warrior.tier)),
                                      LowerCase(ToString(NextTier(warrior.tier))));
    const std::string path = "Prefabs/Warriors/" + id;
    const auto original = engine::Resources::LoadTemplate(path);
    if (!original) {
      engine::Log::Warning("No template {}; warrior skipped.", path);
      continue;
    }
    engine::Instantiate(*original, warrior.position, engine::Vec3{});
  }
}
