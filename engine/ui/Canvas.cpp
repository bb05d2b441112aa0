/*
 * Fits a reference area onto the screen and gives the rect and matrix that place a canvas in the
 * world. The size, scale factor and root rect all derive from scaledReferenceResolution, so the
 * one static UI scale reaches every canvas and must stay positive and finite. Nothing is cached: a
 * new screen size or UI scale shows at the next call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticResets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"

namespace engine {
namespace {
// The UI scale is static and outlives any one canvas, hence the registered reset to 1.
const StaticResets::Registrar kReset{[] { Canvas::SetUiScale(1); }};
}  // namespace

void Canvas::Fields(FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("referenceResolution", referenceResolution);
}

void Canvas::Awake() {
  if (rectTransform() == nullptr) gameObject()->AddComponent<RectTransform>();
}

void Canvas::SetUiScale(float scale) {
  // A refused value leaves the previous scale in force; zero would break the division in
  // scaledReferenceResolution.
  if (!std::isfinite(scale) || scale <= 0) return;
  _uiScale = scale;
}

Vec2 Canvas::scaledReferenceResolution() const {
  // At a UI scale of 1.5, 1080 x 1920 becomes 720 x 1280.
  return referenceResolution * (1 / _uiScale);
}

float Canvas::scaleFactor() const {
  // Keeps the divisions below away from a zero or negative reference size.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  const Vec2 screen = ScreenSpace::screenSize();
  const Vec2 reference = scaledReferenceResolution();
  // For a 1080 x 1920 reference on a 1920 x 1080 screen the ratios are 1.78 and 0.5625, so 0.5625
  // wins and the full height fits.
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

Rect Canvas::rootRect() const {
  const Vec2 reference = scaledReferenceResolution();
  return {-reference.x * 0.5f, -reference.y * 0.5f, reference.x, reference.y};
}

Affine2D Canvas::RootMatrix() const {
  const Vec2 screenCentre = ScreenSpace::screenSize() * 0.5f;
  const float scale = scaleFactor();
  // The right-hand matrix applies first: canvas units are scaled to pixels about the screen
  // centre, then taken to world.
  return ScreenSpace::ScreenToWorldMatrix() * Affine2D::Trs(screenCentre, 0, {scale, scale});
}

void Canvas::RootCanvases(const Scene& scene, std::vector<const Canvas*>& out) {
  scene.FindObjectsOfType(out, true);
  const size_t candidates = out.size();
  if (candidates == 0) return;
  // Canvases are few and roots many: one pass over the roots picks them up in order.
  for (const Transform* root : scene.roots()) {
    // Picks are appended behind the candidates, so the loop stops at the saved count. Candidates
    // {B, A} with roots A, B give {B, A, A, B}, and the erase leaves {A, B}.
    for (size_t i = 0; i < candidates; ++i) {
      if (out[i]->gameObject() == root->gameObject()) {
        out.push_back(out[i]);
        break;
      }
    }
  }
  out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(candidates));
}

RectTransform* Canvas::rectTransform() const {
  // Null while the object still has a plain Transform.
  return dynamic_cast<RectTransform*>(transform());
}

}  // namespace engine
