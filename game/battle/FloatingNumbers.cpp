/*
 * Shows damage and heal amounts on labels that rise and fade. The static Show filters a request
 * and passes it to the component registered in _current, whose Spawn takes the next slot of the
 * ring and fills its label. Update then ages the live slots, moving each through Place or hiding
 * it through Retire. _alive must match the number of slots marked alive, because Update does
 * nothing when it is 0.
 */
#include "game/battle/FloatingNumbers.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/GameSettings.h"

namespace {

// Bounds the scene's setting, since Awake creates one object per slot.
constexpr int kMaxCapacity = 1024;
constexpr float kLabelWidth = 240;  // canvas units: room for a six-digit hit at any font size we use
constexpr float kLabelHeight = 80;
// Numbers from the same spot in a row spread sideways a little rather than stack into one blot.
constexpr float kSpreadStep = 0.18f;  // world units
constexpr int kSpreadSlots = 5;

// "12", "2.5", "+8"; huge values in short scientific form. The buffer is the label's own, so a number
// costs no allocation.
size_t FormatAmount(FloatingNumberKind kind, float amount, char* out, size_t size) {
  const char* sign = kind == FloatingNumberKind::Heal ? "+" : "";
  // Rounding comes first so that the whole-number test sees the value to be printed: 11.96 becomes
  // 12 and prints as "12", not "12.0".
  const float tenths = std::round(amount * 10) / 10;
  fmt::format_to_n_result<char*> written{};
  // Three significant digits keep large values short: 1500000 prints as "1.5e+06".
  if (tenths >= 1e6f)
    written = fmt::format_to_n(out, size, "{}{:.3g}", sign, tenths);
  else if (tenths == std::floor(tenths))
    written = fmt::format_to_n(out, size, "{}{:.0f}", sign, tenths);
  else
    written = fmt::format_to_n(out, size, "{}{:.1f}", sign, tenths);
  // fmt reports the length the full text would need, which can exceed the buffer, so it is cut to
  // what was written. No terminating zero is added; the caller must use this length.
  return std::min(written.size, size);
}

}  // namespace

void FloatingNumbers::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("capacity", capacity);
  visitor.Field("lifetime", lifetime);
  visitor.Field("riseDistance", riseDistance);
  visitor.Field("fontSize", fontSize);
  visitor.Field("enemyHurtColor", enemyHurtColor);
  visitor.Field("warriorHurtColor", warriorHurtColor);
  visitor.Field("healColor", healColor);
  visitor.Field("outlineColor", outlineColor);
  visitor.Field("outlineWidth", outlineWidth);
}

void FloatingNumbers::Awake() {
  _current = this;
  // A zero or negative setting becomes 1, so the cast below cannot wrap round to a huge size.
  capacity = std::clamp(capacity, 1, kMaxCapacity);
  _numbers.resize(static_cast<size_t>(capacity));
  for (Number& number : _numbers) {
    engine::GameObject* object = scene().CreateGameObject("Number", transform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({kLabelWidth, kLabelHeight});
    auto* text = object->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    text->outlineColor = outlineColor;
    text->outlineWidth = outlineWidth;
    // Keeps the numbers from catching pointer input meant for what lies beneath them.
    text->raycastTarget = false;
    text->SetEnabled(false);
    number.label = text;
  }
}

void FloatingNumbers::OnDestroy() {
  // If another instance has woken since, it stays registered.
  if (_current == this) _current = nullptr;
}

void FloatingNumbers::Show(FloatingNumberKind kind, engine::Vec3 at, float amount) {
  // The negated comparison also rejects NaN, which a plain "amount <= 0" would let through;
  // isfinite then stops infinity.
  if (_current == nullptr || !(amount > 0) || !std::isfinite(amount)) return;
  if (!BrindlewoodGames::GameSettings::IsSwitchOn(BrindlewoodGames::GameSettings::kDamageNumbersKey)) return;
  _current->Spawn(kind, at, amount);
}

void FloatingNumbers::Spawn(FloatingNumberKind kind, engine::Vec3 at, float amount) {
  if (_numbers.empty()) return;
  const int slot = _next;
  _next = (_next + 1) % static_cast<int>(_numbers.size());
  Number& number = _numbers[static_cast<size_t>(slot)];
  engine::Text* label = number.label.Get();
  if (label == nullptr) return;
  // A reused slot still in flight is already counted, so only a free one raises the count.
  if (!number.alive) ++_alive;
  number.alive = true;
  number.age = 0;
  // Slots 0 to 4 give -2 to 2 steps, or -0.36 to 0.36 world units; slot 7 gives 7 % 5 - 2 = 0 and
  // sits in the middle.
  const float spread = static_cast<float>(slot % kSpreadSlots - kSpreadSlots / 2) * kSpreadStep;
  number.from = {at.x + spread, at.y, at.z};

  char buffer[24];
  label->text.assign(buffer, FormatAmount(kind, amount, buffer, std::size(buffer)));
  switch (kind) {
    case FloatingNumberKind::EnemyHurt:
      label->color = enemyHurtColor;
      break;
    case FloatingNumberKind::WarriorHurt:
      label->color = warriorHurtColor;
      break;
    case FloatingNumberKind::Heal:
      label->color = healColor;
      break;
  }
  label->fontSize = fontSize;
  label->SetEnabled(true);
  // Placed at once, so the label does not appear with the position of its previous use.
  Place(number);
}

void FloatingNumbers::Update() {
  if (_alive == 0) return;
  if (!BrindlewoodGames::GameSettings::IsSwitchOn(BrindlewoodGames::GameSettings::kDamageNumbersKey)) {
    RetireAll();
    return;
  }
  const float step = engine::Time::deltaTime();
  for (Number& number : _numbers) {
    if (!number.alive) continue;
    number.age += step;
    if (number.age >= lifetime || !number.label)
      Retire(number);
    else
      Place(number);
  }
}

void FloatingNumbers::Place(Number& number) {
  engine::Text* label = number.label.Get();
  if (label == nullptr) return;
  // A lifetime of 0 or less goes straight to the end state and avoids the division.
  const float t = lifetime > 0 ? std::clamp(number.age / lifetime, 0.0f, 1.0f) : 1.0f;
  // Halfway through, t = 0.5 gives 1 - 0.25 = 0.75 of the rise.
  const float risen = 1 - (1 - t) * (1 - t);  // quick at first, settling as it fades
  label->transform()->SetPosition({number.from.x, number.from.y + riseDistance * risen, number.from.z});
  // This replaces the alpha of the colour set in the scene.
  label->color.a = 1 - t * t;  // stays clear most of its life, then fades out
}

// Call it only for a live number: _alive is lowered without a test, so a second call would spoil
// the count.
void FloatingNumbers::Retire(Number& number) {
  number.alive = false;
  --_alive;
  if (engine::Text* label = number.label.Get()) label->SetEnabled(false);
}

void FloatingNumbers::RetireAll() {
  for (Number& number : _numbers) {
    if (number.alive) Retire(number);
  }
}

int FloatingNumbers::AliveCount() const {
  return _alive;
}

const engine::Text* FloatingNumbers::Label(int index) const {
  if (index < 0 || index >= static_cast<int>(_numbers.size())) return nullptr;
  return _numbers[static_cast<size_t>(index)].label.Get();
}
