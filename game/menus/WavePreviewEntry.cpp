/*
 * Puts one enemy kind into its preview cell: Show records the values first, then hands sprite,
 * label and boss mark to whichever references are set, so an entry lacking one part still fills
 * the others. Three ordinary enemies read "x 3" with the mark switched off.
 */
#include "game/menus/WavePreviewEntry.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void WavePreviewEntry::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("picture", picture);
  visitor.Field("countLabel", countLabel);
  visitor.Field("bossMark", bossMark);
  visitor.Field("enemyType", enemyType);
  visitor.Field("count", count);
  visitor.Field("boss", boss);
}

void WavePreviewEntry::Show(const std::string& type, const std::string& sprite, int enemies, bool isBoss) {
  enemyType = type;
  count = enemies;
  boss = isBoss;
  if (engine::Image* image = picture.Get()) image->SetSprite(sprite);
  // The boss comes alone: its mark says more than "x 1".
  if (engine::Text* label = countLabel.Get()) label->text = isBoss ? "BOSS" : "x " + std::to_string(enemies);
  if (engine::GameObject* mark = bossMark.Get()) mark->SetActive(isBoss);
}
