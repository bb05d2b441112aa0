/*
 * Copies one library entry into the images and labels of an instance built from a template. Show
 * overwrites each label it has, so nothing from an earlier entry remains in them. The references
 * are tested one by one, and a template without some of them shows the rest.
 */
#include "game/menus/UnitLibraryEntryController.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/UnitLibrary.h"

void UnitLibraryEntryController::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("pictureImage", pictureImage);
  visitor.Field("backgroundImage", backgroundImage);
  visitor.Field("CommonTierBackgroundSprite", CommonTierBackgroundSprite);
  visitor.Field("RareTierBackgroundSprite", RareTierBackgroundSprite);
  visitor.Field("EpicTierBackgroundSprite", EpicTierBackgroundSprite);
  visitor.Field("titleText", titleText);
  visitor.Field("statNamesText", statNamesText);
  visitor.Field("columnTexts", columnTexts);
  visitor.Field("_unitId", _unitId);
}

void UnitLibraryEntryController::Show(const UnitLibraryEntry& entry) {
  _unitId = entry.unitId;
  if (pictureImage) pictureImage->SetSprite(entry.picture);
  if (backgroundImage) {
    // Enemy art brings its own badge; only warriors sit on their tier's colour.
    backgroundImage->SetEnabled(entry.tier.has_value());
    // An empty optional equals none of the three tiers, so an enemy keeps whatever sprite was set,
    // on an image that is now disabled.
    if (entry.tier == WarriorTier::Common) backgroundImage->SetSprite(CommonTierBackgroundSprite);
    if (entry.tier == WarriorTier::Rare) backgroundImage->SetSprite(RareTierBackgroundSprite);
    if (entry.tier == WarriorTier::Epic) backgroundImage->SetSprite(EpicTierBackgroundSprite);
  }
  if (titleText) titleText->text = entry.title;

  std::string names;
  // The newline goes before each name, leaving the first line blank beside the column headings:
  // two stats give "\nA\nB".
  for (const UnitLibraryRow& row : entry.rows) names += "\n" + std::string(UnitLibrary::StatLabel(row.stat));
  if (statNamesText) statNamesText->text = names;
  for (size_t column = 0; column < columnTexts.size(); ++column) {
    if (!columnTexts[column]) continue;
    std::string lines;
    if (column < entry.columns.size()) {
      lines = entry.columns[column];
      // A row with too few values still adds its newline, which keeps later values level with
      // their names.
      for (const UnitLibraryRow& row : entry.rows)
        lines += "\n" + (column < row.values.size() ? UnitLibrary::ValueText(row.values[column]) : "");
    }
    columnTexts[column]->text = lines;
  }
}
