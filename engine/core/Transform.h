#pragma once
// Position, rotation and scale of a GameObject in a parent-child hierarchy.
// Rotation is in degrees; z is the 2D rotation, x and y are kept (a tilted arc shot stores them) but do not
// change where things are drawn. World z positions add up along the hierarchy.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2D operator*(const Affine2D& o) const;  // this after o
  Affine2D Inverse() const;
  static Affine2D Trs(Vec2 translation, float degrees, Vec2 scale);
};

class Transform : public Component {
 public:
  static constexpr const char* kTypeName = "Transform";
  const char* TypeName() const override { return kTypeName; }
  ~Transform() override;
  void Fields(FieldVisitor& visitor) override;

  Vec3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 position);
  Vec3 position() const;
  void SetPosition(Vec3 position);

  Vec3 localEulerAngles() const { return _localEuler; }
  void SetLocalEulerAngles(Vec3 degrees);
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 degrees);

  Vec3 localScale() const { return _localScale; }
  void SetLocalScale(Vec3 scale);
  Vec3 lossyScale() const;

  Vec3 right() const;  // world direction of local +x
  Vec3 up() const;     // world direction of local +y

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformVector(Vec3 local) const;

  Transform* parent() const { return _parent; }
  // With worldPositionStays the object keeps its world position, rotation and scale.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const { return _children.at(index); }
  const std::vector<Transform*>& children() const { return _children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A descendant by a relative path of names ("HPBar/Filler").
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  // Position in a depth-first walk of the whole scene; valid after Scene::NumberHierarchy. Removing
  // objects keeps the order of the rest, so numbers stay comparable until something is added or moved.
  int hierarchyOrder() const { return _hierarchyOrder; }

  // The map from this object's space to its parent's space. A RectTransform places itself by its anchors.
  virtual Affine2D LocalMatrix() const;
  // Kept until this object or an ancestor changes, for chains whose local matrices are all stable.
  Affine2D LocalToWorld() const;
  Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
  // True for a RectTransform: lets per-frame walks tell without a dynamic_cast.
  virtual bool IsRectTransform() const { return false; }

 protected:
  // True when LocalMatrix changes only through this Transform's own setters, so the world matrix may be
  // kept. A rect transform's also follows its parent's rect and, at the root, the screen and camera.
  virtual bool HasStableLocalMatrix() const { return true; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class SpatialIndex;
  // The spatial indexes follow objects that move: counts this object and its descendants that one follows,
  // so a move need not walk a subtree whose world matrices are already out of date and that holds none.
  void CountIndexed(int delta);
  std::vector<Transform*>& SiblingList() const;
  void JoinSiblings();  // last among its parent's children, or the scene's roots
  void NotifyChanged();
  bool CachesWorldMatrix() const;

  Vec3 _localPosition;
  Vec3 _localEuler;
  Vec3 _localScale = Vec3::One();
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  mutable Affine2D _localToWorld;   // valid while _worldDirty is false
  mutable bool _worldDirty = true;  // set by NotifyChanged here and on every descendant
  int _indexedInSubtree = 0;        // this object and its descendants that a spatial index follows
  int _hierarchyOrder = 0;          // written by Scene::NumberHierarchy
};

}  // namespace engine
