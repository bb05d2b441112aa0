/*
 * Install builds a holder over the whole canvas with a hidden label, and Update shows that label
 * when the store changes from saving to not saving. Because the change counts and not the state, a
 * lasting failure is announced once; it can be announced again only after saving has resumed.
 */
#include "game/presentation/SaveProblemNotice.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

SaveProblemNotice* SaveProblemNotice::Install(engine::Scene& scene) {
  engine::Canvas* canvas = scene.FindObjectOfType<engine::Canvas>();
  if (canvas == nullptr) return nullptr;  // nothing on screen to show it with
  engine::GameObject* holder = scene.CreateGameObject("SaveProblemNotice", canvas->gameObject()->transform());
  auto* holderRect = holder->AddComponent<engine::RectTransform>();
  holderRect->SetAnchorMin({0, 0});
  holderRect->SetAnchorMax({1, 1});
  holderRect->SetSizeDelta({0, 0});
  auto* notice = holder->AddComponent<SaveProblemNotice>();

  engine::GameObject* labelObject = scene.CreateGameObject("Label", holder->transform());
  auto* rect = labelObject->AddComponent<engine::RectTransform>();
  // Stretched along the top edge and hung from it: 24 units down, 64 high, and 48 narrower than
  // the canvas, which leaves 24 free on each side.
  rect->SetAnchorMin({0, 1});
  rect->SetAnchorMax({1, 1});
  rect->SetPivot({0.5f, 1});
  rect->SetAnchoredPosition({0, -24});
  rect->SetSizeDelta({-48, 64});
  auto* text = labelObject->AddComponent<engine::Text>();
  text->text = kMessage;
  text->fontSize = 40;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = engine::Color(1.0f, 0.85f, 0.3f, 1.0f);
  // Only the label's object is switched off; the component sits on the holder, which stays active
  // to watch the store.
  labelObject->SetActive(false);
  notice->label = text;
  return notice;
}

void SaveProblemNotice::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("label", label);
  visitor.Field("visibleSeconds", visibleSeconds);
}

bool SaveProblemNotice::IsShowing() const {
  return label && label->gameObject()->activeSelf();
}

void SaveProblemNotice::Update() {
  const engine::SettingsStore* store = engine::SettingsStore::Current();
  const bool saving = store == nullptr || store->IsSaving();
  // _wasSaving starts as true, so a store already failing at the first Update is reported too.
  if (_wasSaving && !saving && label) {
    label->gameObject()->SetActive(true);
    _shownFor = 0;
  }
  _wasSaving = saving;
  if (!IsShowing()) return;
  // Unscaled time lets the notice run out even while the game's time scale is zero.
  _shownFor += engine::Time::unscaledDeltaTime();
  if (_shownFor >= visibleSeconds || saving) label->gameObject()->SetActive(false);
}
