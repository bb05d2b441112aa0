#pragma once
// A picture in a user-interface rectangle, whole or partly filled (bars, radial cooldowns).
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;  // the renderer's picture (engine/render/Sprite.h)

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Where the fill starts. Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right, Top,
  // Left (the numbers are shared, as the edge names are).
  enum class OriginHorizontal { Left, Right };
  enum class OriginVertical { Bottom, Top };
  enum class Origin360 { Bottom, Right, Top, Left };

  static constexpr const char* kTypeName = "Image";

  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  // The sprite by resource path ("Sprites/WarriorSprites/warrior_bow_rare"); the renderer resolves it.
  const std::string& sprite() const { return _sprite; }
  void SetSprite(std::string resourcePath);  // also drops the resolved picture
  // The picture the renderer (or a caller that built one) resolved for the sprite; null until then.
  const Sprite* resolvedSprite() const { return _resolvedSprite; }
  void SetResolvedSprite(const Sprite* sprite) { _resolvedSprite = sprite; }

  Type type = Type::Simple;  // serialised as "imageType"
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;    // one of the Origin enumerations above, by fillMethod
  float fillAmount = 1;  // 0 .. 1 of the picture shown when Filled; drawing clamps it
  bool fillClockwise = true;
  bool preserveAspect = false;

 private:
  std::string _sprite;
  const Sprite* _resolvedSprite = nullptr;
};

}  // namespace engine
