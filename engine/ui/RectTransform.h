#pragma once
// A Transform that places a user-interface rectangle inside its parent's rectangle.
//
// The object's origin is its pivot. The pivot sits at the anchor reference point (the point between the
// anchors, weighted by the pivot, inside the parent's rect) plus anchoredPosition; the rect's size is the
// parent's size times (anchorMax - anchorMin) plus sizeDelta. anchoredPosition is the x and y of the
// Transform's local position, so moving the Transform moves the anchored position. Local rotation and scale
// turn and scale about the pivot. Units are canvas units (reference pixels) below a Canvas.
//
// The parent rect is the parent's rect when the parent is a RectTransform, a zero rect at its origin
// otherwise; a root object carrying a Canvas takes its rect and placement from the Canvas.
// Children draw in sibling order: a later sibling draws above an earlier one.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class Image;
class Text;

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  static constexpr const char* kTypeName = "RectTransform";

  const char* TypeName() const override { return kTypeName; }
  void Fields(FieldVisitor& visitor) override;

  Vec2 anchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vec2 anchor);
  Vec2 anchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vec2 anchor);
  Vec2 pivot() const { return _pivot; }
  void SetPivot(Vec2 pivot);
  Vec2 anchoredPosition() const { return localPosition().xy(); }
  void SetAnchoredPosition(Vec2 position);
  Vec2 sizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vec2 sizeDelta);
  // Gives the rect this size along one axis with the anchors left where they are.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in this object's own space (the pivot at the origin).
  Rect rect() const { return RectWithin(ParentRect()); }
  // World positions of the corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 corners[4]) const;
  // The screen point in the rectangle's own space (the space of rect()); false when there is no
  // rectangle or it is collapsed to nothing, so no point maps back.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rectTransform, Vec2 screenPoint,
                                                 Vec2& localPoint);

  bool IsRectTransform() const override { return true; }

  // What the raycast and the UI drawing look for on this object, in component order. Found again only after
  // the object's component list changes, so a steady frame casts nothing.
  struct UiGraphic {
    const Graphic* graphic;
    const Image* image;  // null unless the graphic is an Image
    const Text* text;    // null unless the graphic is a Text
  };
  struct UiParts {
    std::vector<UiGraphic> graphics;
    std::vector<const CanvasGroup*> groups;
  };
  const UiParts& uiParts() const;

  Affine2D LocalMatrix() const override { return LocalMatrixWithin(ParentRect()); }
  // The same for a known parent rect, so a walk down the hierarchy computes each rect once.
  Rect RectWithin(const Rect& parentRect) const;
  Affine2D LocalMatrixWithin(const Rect& parentRect) const;

 protected:
  bool HasStableLocalMatrix() const override { return false; }

 private:
  Rect ParentRect() const;
  const Canvas* RootCanvas() const;
  void LayoutChanged();

  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _sizeDelta{100, 100};
  mutable UiParts _uiParts;
  mutable uint64_t _uiPartsVersion = UINT64_MAX;  // the object's componentsVersion they were found at
};

}  // namespace engine
