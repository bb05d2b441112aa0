#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"

namespace engine {
namespace {

template <typename... Handlers>
bool Implements(const Component& component) {
  return component.isActiveAndEnabled() && (... || (dynamic_cast<const Handlers*>(&component) != nullptr));
}

// The first object, from `start` up to the root, with an enabled component implementing one of Handlers.
template <typename... Handlers>
GameObject* FindHandlerObject(GameObject* start) {
  for (Transform* at = start ? start->transform() : nullptr; at != nullptr; at = at->parent()) {
    for (const auto& component : at->gameObject()->components())
      if (Implements<Handlers...>(*component)) return at->gameObject();
  }
  return nullptr;
}

// Calls `method` on every enabled component of the object that implements Handler. Handlers may add or
// destroy things, so the walk is by index and re-checks the object.
template <typename Handler>
void Send(const Ref<GameObject>& target, void (Handler::*method)(PointerEventData&), PointerEventData& data) {
  for (size_t i = 0; target && i < target->components().size(); ++i) {
    Component* component = target->components()[i].get();
    if (!component->isActiveAndEnabled()) continue;
    if (auto* handler = dynamic_cast<Handler*>(component)) (handler->*method)(data);
  }
}

// The point in the space that `local` maps into its parent's space, from the point in the parent's space;
// false when `local` collapses everything to nothing, so no point maps back.
bool IntoLocalSpace(const Affine2D& local, Vec2 pointInParent, Vec2& point) {
  const float determinant = local.a * local.d - local.b * local.c;
  if (std::abs(determinant) < 1e-12f) return false;
  if (local.b == 0 && local.c == 0) {  // an unturned rect, nearly every one: two divisions
    point = {(pointInParent.x - local.tx) / local.a, (pointInParent.y - local.ty) / local.d};
  } else {
    point = local.Inverse().Apply(pointInParent);
  }
  return true;
}

// `parts` are the object's UI parts when it has a rect transform, else null.
bool BlocksRaycasts(const GameObject& object, const RectTransform::UiParts* parts) {
  if (parts != nullptr) {
    for (const CanvasGroup* group : parts->groups) {
      if (group->enabled() && !group->blocksRaycasts) return false;
    }
    return true;
  }
  for (const auto& component : object.components()) {
    const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
    if (group != nullptr && group->enabled() && !group->blocksRaycasts) return false;
  }
  return true;
}

bool HasRaycastTarget(const RectTransform::UiParts& parts) {
  for (const RectTransform::UiGraphic& part : parts.graphics) {
    if (part.graphic->enabled() && part.graphic->raycastTarget) return true;
  }
  return false;
}

// Whether nothing at or below the element can be hit, told without its geometry: it is inactive, or it is
// childless and no target (most of a screen's elements: labels, icons, frames).
bool PassedOver(const Transform& at) {
  if (!at.gameObject()->activeInHierarchy()) return true;
  if (!at.children().empty()) return false;
  return !at.IsRectTransform() || !HasRaycastTarget(static_cast<const RectTransform&>(at).uiParts());
}

// Depth first in draw order, so hits are collected back to front. The point is carried down into each
// element's own space, so each rect and matrix is computed once and no full matrix is inverted. Below a
// collapsed element nothing can be hit. Elements PassedOver are never entered.
void CollectHits(Transform& at, const Rect& parentRect, Vec2 pointInParent, Vec2 screenPoint,
                 std::vector<RaycastResult>& results) {
  GameObject& object = *at.gameObject();
  const auto* rect = at.IsRectTransform() ? static_cast<const RectTransform*>(&at) : nullptr;
  const RectTransform::UiParts* parts = rect != nullptr ? &rect->uiParts() : nullptr;
  if (!BlocksRaycasts(object, parts)) return;
  Vec2 point;
  if (!IntoLocalSpace(rect ? rect->LocalMatrixWithin(parentRect) : at.LocalMatrix(), pointInParent, point))
    return;
  const Rect ownRect = rect ? rect->RectWithin(parentRect) : Rect{};
  if (parts != nullptr && HasRaycastTarget(*parts) && ownRect.Contains(point))
    results.push_back({&object, screenPoint});
  for (Transform* child : at.children()) {
    if (!PassedOver(*child)) CollectHits(*child, ownRect, point, screenPoint, results);
  }
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const {
  std::vector<RaycastResult> results;
  RaycastAll(Scene::Current(), screenPoint, results);
  return results;
}

void EventSystem::RaycastAll(const Scene& scene, Vec2 screenPoint, std::vector<RaycastResult>& results) {
  results.clear();
  const Vec2 worldPoint = ScreenSpace::ScreenToWorld(screenPoint).xy();
  static std::vector<const Canvas*> canvases;  // reused: raycasts run on the main thread only
  Canvas::RootCanvases(scene, canvases);
  for (const Canvas* canvas : canvases) {
    if (!canvas->enabled() || canvas->rectTransform() == nullptr) continue;
    if (!PassedOver(*canvas->transform()))
      CollectHits(*canvas->transform(), Rect{}, worldPoint, screenPoint, results);
  }
  std::reverse(results.begin(), results.end());  // the last drawn is in front
}

void EventSystem::Run(Scene& scene) {
  if (scene.FindSystem<InputSystem>() == nullptr) Input::BeginFrame();
  const Vec2 position = Input::mousePosition();
  _pointer.delta = _hasPosition ? position - _pointer.position : Vec2{};
  _pointer.position = position;
  _hasPosition = true;

  RaycastAll(scene, position, _hits);
  _pointer.pointerCurrentRaycast = _hits.empty() ? RaycastResult{nullptr, position} : _hits.front();

  UpdateHover(_pointer.pointerCurrentRaycast.gameObject.Get());
  if (Input::GetMouseButtonDown(0)) Press(_pointer.pointerCurrentRaycast.gameObject.Get());
  // A move and a release fed in the same frame still count as a drag.
  Drag();
  if (Input::GetMouseButtonUp(0)) Release();
}

void EventSystem::UpdateHover(GameObject* hit) {
  GameObject* target = FindHandlerObject<IPointerEnterHandler, IPointerExitHandler>(hit);
  const Ref<GameObject> previous = _pointer.pointerEnter;
  if (previous == target) return;
  _pointer.pointerEnter = target;
  Send(previous, &IPointerExitHandler::OnPointerExit, _pointer);
  Send(Ref<GameObject>(target), &IPointerEnterHandler::OnPointerEnter, _pointer);
}

void EventSystem::Press(GameObject* hit) {
  _pointer.pressPosition = _pointer.position;
  _pointer.pointerPressRaycast = _pointer.pointerCurrentRaycast;
  _pointer.eligibleForClick = true;
  _pointer.dragging = false;
  _pressHit = hit;
  GameObject* downTarget = FindHandlerObject<IPointerDownHandler>(hit);
  _clickCandidate = FindHandlerObject<IPointerClickHandler>(hit);
  _pointer.pointerPress = downTarget != nullptr ? downTarget : _clickCandidate.Get();
  _pointer.pointerDrag = FindHandlerObject<IBeginDragHandler, IDragHandler, IEndDragHandler>(hit);
  Send(Ref<GameObject>(downTarget), &IPointerDownHandler::OnPointerDown, _pointer);
}

void EventSystem::Drag() {
  if (!_pointer.pointerDrag) return;
  if (!_pointer.dragging && Vec2::Distance(_pointer.position, _pointer.pressPosition) >= dragThreshold) {
    _pointer.dragging = true;
    _pointer.eligibleForClick = false;  // a press that became a drag is no click
    Send(_pointer.pointerDrag, &IBeginDragHandler::OnBeginDrag, _pointer);
  }
  if (_pointer.dragging && _pointer.IsPointerMoving())
    Send(_pointer.pointerDrag, &IDragHandler::OnDrag, _pointer);
}

void EventSystem::Release() {
  Send(Ref<GameObject>(FindHandlerObject<IPointerUpHandler>(_pressHit.Get())),
       &IPointerUpHandler::OnPointerUp, _pointer);
  if (_pointer.eligibleForClick && _clickCandidate &&
      FindHandlerObject<IPointerClickHandler>(_pointer.pointerCurrentRaycast.gameObject.Get()) ==
          _clickCandidate.Get())
    Send(_clickCandidate, &IPointerClickHandler::OnPointerClick, _pointer);
  if (_pointer.dragging) Send(_pointer.pointerDrag, &IEndDragHandler::OnEndDrag, _pointer);
  _pointer.dragging = false;
  _pointer.eligibleForClick = false;
  _pointer.pointerPress = nullptr;
  _pointer.pointerDrag = nullptr;
  _pressHit = nullptr;
  _clickCandidate = nullptr;
}

}  // namespace engine
