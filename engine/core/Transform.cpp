/*
 * Keeps objects in a tree of parents and children and turns their local values into world
 * coordinates. The setters store local values and call NotifyChanged, which marks the world matrix
 * here and below as out of date; LocalToWorld rebuilds it on request and keeps it where the whole
 * chain is stable. World values are converted into the parent's space before they are stored.
 * Moving to another parent also updates the sibling lists, the counts of objects that a spatial
 * index follows, and the scene.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SpareBuffers.h"
#include "engine/core/SpatialIndex.h"

namespace engine {

Affine2D Affine2D::operator*(const Affine2D& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

// The shift is undone through the inverted 2x2 part: a scale of 2 with a shift of 10 gives 0.5 and
// -5, so 12 goes back to 6 - 5 = 1.
Affine2D Affine2D::Inverse() const {
  const float det = a * d - b * c;
  if (std::abs(det) < 1e-12f) return {};  // a zero scale: nothing sensible to map back to
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Scales first, then rotates, then shifts: at 90 degrees with scale (2, 1) the point (1, 0) lands
// at (0, 2) from the translation.
Affine2D Affine2D::Trs(Vec2 translation, float degrees, Vec2 scale) {
  const float radians = degrees * Mathf::Deg2Rad;
  const float cs = std::cos(radians), sn = std::sin(radians);
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
}

Transform::~Transform() {
  SpareBuffers<std::vector<Transform*>>::Give(_children);
}

// The visitor works on copies, and a setter runs only for a value it changed, so a visitor that
// only reads leaves the cached matrices valid.
void Transform::Fields(FieldVisitor& visitor) {
  Vec3 position = _localPosition, rotation = _localEuler, scale = _localScale;
  visitor.Field("position", position);
  visitor.Field("rotation", rotation);
  visitor.Field("scale", scale);
  if (position != _localPosition) SetLocalPosition(position);
  if (rotation != _localEuler) SetLocalEulerAngles(rotation);
  if (scale != _localScale) SetLocalScale(scale);
}

void Transform::SetLocalPosition(Vec3 position) {
  _localPosition = position;
  NotifyChanged();
}

Affine2D Transform::LocalMatrix() const {
  return Affine2D::Trs(_localPosition.xy(), _localEuler.z, {_localScale.x, _localScale.y});
}

// One unstable link is enough to forbid caching for everything below it, since it can change
// without NotifyChanged.
bool Transform::CachesWorldMatrix() const {
  for (const Transform* at = this; at != nullptr; at = at->_parent) {
    if (!at->HasStableLocalMatrix()) return false;
  }
  return true;
}

// Units ask for the world positions of their parts many times a frame; while nothing moved, the answer
// costs no trigonometry and no walk up the hierarchy.
Affine2D Transform::LocalToWorld() const {
  if (!_worldDirty) return _localToWorld;
  if (!CachesWorldMatrix()) {
    Affine2D world = LocalMatrix();
    for (const Transform* at = _parent; at != nullptr; at = at->_parent) world = at->LocalMatrix() * world;
    return world;
  }
  _localToWorld = _parent ? _parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
  _worldDirty = false;
  return _localToWorld;
}

// The 2D matrix carries no z, so z is summed separately up the chain.
Vec3 Transform::position() const {
  float z = _localPosition.z;
  for (const Transform* at = _parent; at != nullptr; at = at->_parent) z += at->_localPosition.z;
  if (!_worldDirty || CachesWorldMatrix()) {
    const Affine2D world = LocalToWorld();
    return {world.tx, world.ty, z};
  }
  const Vec2 origin =
      _parent ? _parent->LocalToWorld().Apply(LocalMatrix().Apply({0, 0})) : LocalMatrix().Apply({0, 0});
  return {origin.x, origin.y, z};
}

void Transform::SetPosition(Vec3 position) {
  if (_parent == nullptr) {
    // A rect transform's local matrix may add an anchor offset; move by the difference.
    const Vec3 current = this->position();
    SetLocalPosition(_localPosition + (position - current));
    return;
  }
  const Vec3 current = this->position();
  const Affine2D parentToWorld = _parent->LocalToWorld();
  // The world step is turned into the parent's space without its shift: under a parent scaled by
  // 2, moving 4 units adds 2 to the local position.
  const Vec2 delta = parentToWorld.Inverse().ApplyVector((position - current).xy());
  SetLocalPosition(
      {_localPosition.x + delta.x, _localPosition.y + delta.y, _localPosition.z + position.z - current.z});
}

void Transform::SetLocalEulerAngles(Vec3 degrees) {
  _localEuler = degrees;
  NotifyChanged();
}

// Only z accumulates; x and y are this object's own. Sums are not wrapped, so 350 under a parent
// at 20 gives 370.
Vec3 Transform::eulerAngles() const {
  Vec3 total = _localEuler;
  for (const Transform* at = _parent; at != nullptr; at = at->_parent) total.z += at->_localEuler.z;
  return total;
}

void Transform::SetEulerAngles(Vec3 degrees) {
  const float parentZ = _parent ? _parent->eulerAngles().z : 0.0f;
  SetLocalEulerAngles({degrees.x, degrees.y, degrees.z - parentZ});
}

void Transform::SetLocalScale(Vec3 scale) {
  _localScale = scale;
  NotifyChanged();
}

// Multiplies axis by axis and ignores rotation, so under a turned parent with unequal scales it
// can differ from what LocalToWorld does.
Vec3 Transform::lossyScale() const {
  Vec3 total = _localScale;
  for (const Transform* at = _parent; at != nullptr; at = at->_parent)
    total = Vec3::Scale(total, at->_localScale);
  return total;
}

Vec3 Transform::right() const {
  return Vec3(LocalToWorld().ApplyVector({1, 0}).Normalized());
}

Vec3 Transform::up() const {
  return Vec3(LocalToWorld().ApplyVector({0, 1}).Normalized());
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  const Vec2 p = LocalToWorld().Apply(local.xy());
  return {p.x, p.y, position().z + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Vec2 p = WorldToLocal().Apply(world.xy());
  return {p.x, p.y, world.z - position().z};
}

Vec3 Transform::TransformVector(Vec3 local) const {
  const Vec2 v = LocalToWorld().ApplyVector(local.xy());
  return {v.x, v.y, local.z};
}

std::vector<Transform*>& Transform::SiblingList() const {
  if (_parent == nullptr) return gameObject()->scene()._roots;
  return _parent->_children;
}

// A parent's list of children takes the memory of lists destroyed parents gave back: for its first child and,
// whenever it is full, a roomier one. The first shot or effect made under a unit then reaches no heap.
void Transform::JoinSiblings() {
  std::vector<Transform*>& siblings = SiblingList();
  if (_parent != nullptr && siblings.size() == siblings.capacity()) {
    // The sizes asked for run 1, 2, 4, 8. The pointers are copied out before the old list is given
    // away.
    std::vector<Transform*> roomier =
        SpareBuffers<std::vector<Transform*>>::Take(std::max<size_t>(1, 2 * siblings.size()));
    roomier.assign(siblings.begin(), siblings.end());
    SpareBuffers<std::vector<Transform*>>::Give(siblings);
    siblings = std::move(roomier);
  }
  siblings.push_back(this);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  if (parent != nullptr && parent->IsChildOf(this)) return;  // would make a cycle
  // World values must be read while the old parent is still linked.
  const Vec3 worldPosition = position();
  const Vec3 worldEuler = eulerAngles();
  const Vec3 worldScale = lossyScale();

  auto& oldSiblings = SiblingList();
  oldSiblings.erase(std::find(oldSiblings.begin(), oldSiblings.end(), this));
  // The whole subtree's count leaves the old ancestors and joins the new ones: moving 3 followed
  // objects takes 3 from each old ancestor and adds 3 to each new one.
  const int indexed = _indexedInSubtree;
  if (_parent != nullptr) _parent->CountIndexed(-indexed);
  _parent = parent;
  if (_parent != nullptr) _parent->CountIndexed(indexed);
  JoinSiblings();
  gameObject()->scene().HierarchyChanged();

  if (worldPositionStays) {
    const Vec3 parentScale = parent ? parent->lossyScale() : Vec3::One();
    // A world scale of 2 under a parent scale of 4 becomes 0.5; an axis the parent scales to 0
    // keeps the world value instead of dividing by zero.
    auto divide = [](float v, float by) { return by == 0 ? v : v / by; };
    _localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
    SetEulerAngles(worldEuler);
    SetPosition(worldPosition);
  }
  // Needed even when the local values stay, because the new parent alone changes the world matrix.
  NotifyChanged();
  GameObject* object = gameObject();
  if (!object->_underConstruction)
    object->RefreshActivation(parent == nullptr || parent->gameObject()->activeInHierarchy());
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = SiblingList();
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = SiblingList();
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  // The clamp follows the erase, so the end is one less: with A, B, C, moving A to 2 or to 9 gives
  // B, C, A.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  gameObject()->scene().HierarchyChanged();
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

void Transform::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

// Empty parts are skipped, so "/a//b" equals "a/b", and an empty path returns this object. The
// first child with a matching name is taken without backtracking: if only a second "a" holds "b",
// the result is null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at != nullptr) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (const Transform* child : at->_children) {
      if (child->gameObject()->name == part) {
        next = child;
        break;
      }
    }
    at = next;
  }
  return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* at = this; at != nullptr; at = at->_parent) {
    if (at == ancestor) return true;
  }
  return false;
}

// Out-of-date world matrices spread down: a transform whose matrix is out of date has descendants whose
// matrices are too (computing one brings its ancestors up to date), so a second move in the same frame stops
// here unless an object an index follows sits below.
void Transform::NotifyChanged() {
  const bool alreadyDirty = _worldDirty;
  _worldDirty = true;
  // Nothing below follows an index (the object itself counts too): its object need not be read.
  if (_indexedInSubtree == 0) {
    if (alreadyDirty) return;
    for (Transform* child : _children) child->NotifyChanged();
    return;
  }
  SpatialIndex* index = gameObject()->_spatialIndex;
  if (index != nullptr) index->MarkMoved(*gameObject());
  // A count of 1 means nothing followed below if this object has an index, but one object below if
  // it has none, and then the walk goes on.
  if (alreadyDirty && _indexedInSubtree == (index != nullptr ? 1 : 0)) return;
  for (Transform* child : _children) child->NotifyChanged();
}

// Adds to this object and up to the root, so NotifyChanged can decide from one field without a
// walk.
void Transform::CountIndexed(int delta) {
  for (Transform* at = this; at != nullptr; at = at->_parent) at->_indexedInSubtree += delta;
}

}  // namespace engine
