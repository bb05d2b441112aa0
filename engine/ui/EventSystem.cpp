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

bool Invertible(const Affine2D& m) {
  return std::abs(m.a * m.d - m.b * m.c) >= 1e-12f;
}

bool BlocksRaycasts(const GameObject& object) {
  for (const auto& component : object.components()) {
    const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
    if (group != nullptr && group->enabled() && !group->blocksRaycasts) return false;
  }
  return true;
}

bool HasRaycastTarget(const GameObject& object) {
  for (const auto& component : object.components()) {
    const auto* graphic = dynamic_cast<const Graphic*>(component.get());
    if (graphic != nullptr && graphic->enabled() && graphic->raycastTarget) return true;
  }
  return false;
}

// Depth first in draw order, so hits are collected back to front; each rect is computed once.
void CollectHits(Transform& at, const Affine2D& parentToWorld, const Rect& parentRect, Vec2 worldPoint,
                 Vec2 screenPoint, std::vector<RaycastResult>& results) {
  GameObject& object = *at.gameObject();
  if (!object.activeInHierarchy() || !BlocksRaycasts(object)) return;
  const auto* rect = dynamic_cast<const RectTransform*>(&at);
  const Affine2D toWorld = parentToWorld * (rect ? rect->LocalMatrixWithin(parentRect) : at.LocalMatrix());
  const Rect ownRect = rect ? rect->RectWithin(parentRect) : Rect{};
  if (rect != nullptr && Invertible(toWorld) && HasRaycastTarget(object) &&
      ownRect.Contains(toWorld.Inverse().Apply(worldPoint)))
    results.push_back({&object, screenPoint});
  for (Transform* child : at.children())
    CollectHits(*child, toWorld, ownRect, worldPoint, screenPoint, results);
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
  for (Transform* root : scene.roots()) {
    const Canvas* canvas = root->gameObject()->GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->enabled() || canvas->rectTransform() == nullptr) continue;
    CollectHits(*root, Affine2D{}, Rect{}, worldPoint, screenPoint, results);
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
