/*
 * Works out the world x of the main camera's two side edges and moves each listed object to its
 * edge plus its own offset. Positions are computed afresh from the camera and screen, so calling
 * PositionObjects again after a resize does not add the offsets twice.
 */
#include "game/presentation/ObjectHorizontalPositionerIn_2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace {

void PinTo(const std::vector<ObjectOffsetIn2D>& entries, float edgeX) {
  for (const ObjectOffsetIn2D& entry : entries) {
    if (!entry.objectInst) continue;
    engine::Transform* at = entry.objectInst->transform();
    engine::Vec3 position = at->position();
    position.x = edgeX + entry.offsetX;
    at->SetPosition(position);
  }
}

}  // namespace

void ObjectHorizontalPositionerIn_2D::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("leftObjects", leftObjects);
  visitor.Field("rightObjects", rightObjects);
}

void ObjectHorizontalPositionerIn_2D::Start() {
  PositionObjects();
}

void ObjectHorizontalPositionerIn_2D::PositionObjects() {
  const engine::Camera* camera = engine::Camera::main();
  if (camera == nullptr || engine::Screen::height() <= 0) {
    engine::Log::Warning("ObjectHorizontalPositionerIn_2D: no main camera or screen to pin objects to.");
    return;
  }
  const float aspect =
      static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  // orthographicSize is half the view's height, so size 5 on a 1920 x 1080 screen gives 1.78 * 10
  // * 0.5, about 8.89 units to each side.
  const float half = aspect * (2 * camera->orthographicSize) * 0.5f;
  const float cameraX = camera->transform()->position().x;
  PinTo(leftObjects, cameraX - half);
  PinTo(rightObjects, cameraX + half);
}
