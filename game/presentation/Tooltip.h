#pragma once
// Follows the pointer, kept inside the screen, and fades in with the record under it (InventoryCommon): the
// warrior's name, tier, stat and the stat at its bought level. It fades out when there is none. The text
// reaches its colour six times faster than the background; when the pointer leaves an item the last name
// stays while it fades.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/inventory/Item.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class Tooltip : public engine::Component {
 public:
  static constexpr const char* kTypeName = "Tooltip";
  const char* TypeName() const override { return kTypeName; }
  void Fields(engine::FieldVisitor& visitor) override;
  // Starts out off, without a fade in from whatever the image showed.
  void Start() override;
  void Update() override;

  engine::Ref<engine::Text> text;
  float animationDuration = 1;
  engine::Color offColor = engine::Color::Clear();
  engine::Color onColor = engine::Color::White();
  engine::Color offColorText = engine::Color::Clear();
  engine::Color onColorText = engine::Color::Black();

  void SetImage(engine::Image* background);

 private:
  void FollowPointer();
  void RestartFade(bool hasItem);
  void AdvanceFade();

  engine::Ref<engine::Image> image;
  engine::Color targetColor;
  engine::Color currentColor;
  engine::Color targetColorText;
  engine::Color currentColorText;
  float timer = 0;
  // The record shown last frame, compared by identifier; copied only when it changes.
  std::optional<Item> previousItem;
};
