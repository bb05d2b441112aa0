/*
 * Computes a UI rectangle's size and placement on demand from its anchors, pivot, size delta and
 * local position. A rect or matrix asked for alone first climbs through the parents' rects, while
 * a walk down the hierarchy passes each known parent rect in and skips that climb. A root object
 * with a Canvas takes both from the Canvas instead. No rect is stored, so the layout setters only
 * have to record the value and notify the hierarchy; the one cache here is the list of graphics
 * and groups on the object.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

void RectTransform::Fields(FieldVisitor& visitor) {
  Transform::Fields(visitor);
  Vec2 anchorMin = _anchorMin, anchorMax = _anchorMax, pivot = _pivot, sizeDelta = _sizeDelta;
  // Read after the base fields, so a visitor that leaves this one alone writes back the x and y
  // the base left.
  Vec2 anchoredPosition = this->anchoredPosition();
  visitor.Field("anchorMin", anchorMin);
  visitor.Field("anchorMax", anchorMax);
  visitor.Field("pivot", pivot);
  visitor.Field("anchoredPosition", anchoredPosition);
  visitor.Field("sizeDelta", sizeDelta);
  _anchorMin = anchorMin;
  _anchorMax = anchorMax;
  _pivot = pivot;
  _sizeDelta = sizeDelta;
  SetAnchoredPosition(anchoredPosition);  // also tells the hierarchy that the layout moved
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
  _anchorMin = anchor;
  LayoutChanged();
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
  _anchorMax = anchor;
  LayoutChanged();
}

void RectTransform::SetPivot(Vec2 pivot) {
  _pivot = pivot;
  LayoutChanged();
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  // Keeps z, which the layout does not use.
  SetLocalPosition({position.x, position.y, localPosition().z});
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
  _sizeDelta = sizeDelta;
  LayoutChanged();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect parent = ParentRect();
  Vec2 sizeDelta = _sizeDelta;
  if (axis == Axis::Horizontal) {
    // Inverts the size formula of RectWithin: in a parent 400 wide with anchors 0.25 and 0.75, a
    // size of 300 stores 300 - 200 = 100.
    sizeDelta.x = size - parent.width * (_anchorMax.x - _anchorMin.x);
  } else {
    sizeDelta.y = size - parent.height * (_anchorMax.y - _anchorMin.y);
  }
  SetSizeDelta(sizeDelta);
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
  const Rect local = rect();
  const Affine2D toWorld = LocalToWorld();
  // The matrix is two-dimensional, so all four corners share the object's own world z.
  const float z = position().z;
  const Vec2 points[4] = {
      local.min(), {local.x, local.y + local.height}, local.max(), {local.x + local.width, local.y}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 world = toWorld.Apply(points[i]);
    corners[i] = {world.x, world.y, z};
  }
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform* rectTransform, Vec2 screenPoint,
                                                       Vec2& localPoint) {
  if (rectTransform == nullptr) return false;
  const Affine2D toWorld = rectTransform->LocalToWorld();
  // A determinant near zero means a scale collapsed to nothing, which has no inverse; localPoint
  // is then left untouched.
  if (std::abs(toWorld.a * toWorld.d - toWorld.b * toWorld.c) < 1e-12f) return false;
  localPoint = toWorld.Inverse().Apply(ScreenSpace::ScreenToWorld(screenPoint).xy());
  return true;
}

Rect RectTransform::RectWithin(const Rect& parentRect) const {
  if (const Canvas* canvas = RootCanvas()) return canvas->rootRect();
  // With a parent 200 wide, anchors 0 and 1 and a size delta of -20, the width is 180; a pivot of
  // 0.5 puts the left edge at -90.
  const Vec2 size = Vec2::Scale({parentRect.width, parentRect.height}, _anchorMax - _anchorMin) + _sizeDelta;
  return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Affine2D RectTransform::LocalMatrixWithin(const Rect& parentRect) const {
  if (const Canvas* canvas = RootCanvas()) return canvas->RootMatrix();
  const Vec2 parentSize{parentRect.width, parentRect.height};
  // The parent's min is added because its space starts at its pivot, not its corner: for x from
  // -100 to 100, anchors 0 and 1 and pivot 0.5 give -100 + 200 * 0.5 = 0.
  const Vec2 reference = parentRect.min() + Vec2::Scale(parentSize, Lerp(_anchorMin, _anchorMax, _pivot));
  const Vec3 scale = localScale();
  const Vec2 origin = reference + anchoredPosition();
  const float degrees = localEulerAngles().z;
  // Most rects are not turned: skip the trigonometry the raycast would pay on every one of them.
  if (degrees == 0) return {scale.x, 0, 0, scale.y, origin.x, origin.y};
  return Affine2D::Trs(origin, degrees, {scale.x, scale.y});
}

const RectTransform::UiParts& RectTransform::uiParts() const {
  const GameObject* object = gameObject();
  // The cached pointers are not owned and hold only while the component list is unchanged, so the
  // version is compared on each call.
  if (object == nullptr || _uiPartsVersion == object->componentsVersion()) return _uiParts;
  _uiPartsVersion = object->componentsVersion();
  _uiParts.graphics.clear();
  _uiParts.groups.clear();
  for (const auto& component : object->components()) {
    if (const auto* graphic = dynamic_cast<const Graphic*>(component.get())) {
      _uiParts.graphics.push_back(
          {graphic, dynamic_cast<const Image*>(graphic), dynamic_cast<const Text*>(graphic)});
    }
    if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
      _uiParts.groups.push_back(group);
    }
  }
  return _uiParts;
}

Rect RectTransform::ParentRect() const {
  const Transform* above = parent();
  // Without a parent rect the anchors add no size, and the size delta alone counts.
  if (above == nullptr || !above->IsRectTransform()) return {};
  return static_cast<const RectTransform*>(above)->rect();
}

const Canvas* RectTransform::RootCanvas() const {
  // A Canvas on an object that has a parent does not affect layout.
  if (parent() != nullptr || gameObject() == nullptr) return nullptr;
  return gameObject()->GetComponent<Canvas>();
}

// Anchors, pivot and size move this rect and every rect below it; re-setting the local position is the
// Transform's way of telling the hierarchy.
void RectTransform::LayoutChanged() {
  SetLocalPosition(localPosition());
}

}  // namespace engine
