/*
 * Turns mesh vertices into movable scene objects and back. OnEnable copies the mesh, creates one
 * handle per vertex and registers an overlay that draws the groups; Update then carries the
 * handles' world positions into the copy until DestroyMe ends the session. HandlesTr and m_verts
 * share the vertex index, and that pairing is what lets a handle find its vertex.
 */
#include "game/presentation/PaintVertices.h"

#include <array>

#include "engine/core/Application.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace {
constexpr float kMarkerRadius = 0.03f;  // world units
constexpr int kMarkerSegments = 12;
constexpr engine::Color kMarkerColor{1, 0, 0, 1};
// Above the world and its effects, below nothing that editing needs to see.
constexpr int kMarkerOverlayOrder = 1000;
}  // namespace

void PaintVertices::Fields(engine::FieldVisitor& visitor) {
  Component::Fields(visitor);
  visitor.Field("DistThreshold", DistThreshold);
  visitor.Field("ShowPoints", ShowPoints);
  visitor.Field("HandlePrefix", HandlePrefix);
  visitor.Field("DestroyMe", DestroyMe);
}

void PaintVertices::Awake() {
  const bool playing = engine::Application::isPlaying();
  engine::Log::Info("Awake {}", playing ? "True" : "False");
  if (playing) {
    engine::Log::Info("DO NOT USE ME IN PLAY MODE!");
    SetEnabled(false);
    ShowPoints = false;
  }
  // The field defaults to true, so without this reset the first Update while editing would finish
  // the session at once.
  DestroyMe = false;
}

void PaintVertices::OnEnable() {
  // Enabled again in the running game (from code), it still must not touch the mesh.
  if (engine::Application::isPlaying()) return;
  // OnDisable leaves the handles in place, so those of an earlier session must go before new ones
  // are built, or the object would carry two sets.
  RemoveOldHandles();
  BuildHandles();
  if (_markerOverlay == 0)
    _markerOverlay = scene().GetSystem<engine::RenderSystem>().AddOverlay(
        [this](engine::RenderBackend& backend) { DrawGroupMarkers(backend); }, kMarkerOverlayOrder);
}

void PaintVertices::OnDisable() {
  // The overlay's callback captures this component, so it must not outlive it. Zeroing the id
  // afterwards lets the next OnEnable register a new one.
  if (_markerOverlay == 0) return;
  scene().GetSystem<engine::RenderSystem>().RemoveOverlay(_markerOverlay);
  _markerOverlay = 0;
}

void PaintVertices::Update() {
  if (engine::Application::isPlaying()) return;
  if (DestroyMe) {
    FinishEditing();
    return;
  }
  WriteVertices();
}

void PaintVertices::RemoveOldHandles() {
  const auto& children = transform()->children();
  // Walking backwards keeps the indices still to be visited valid while children are removed. Only
  // direct children are tested, by name alone, so the prefix must not match a child worth keeping.
  for (size_t i = children.size(); i-- > 0;) {
    engine::GameObject* child = children[i]->gameObject();
    if (child->name.starts_with(HandlePrefix)) scene().DestroyImmediate(child);
  }
}

void PaintVertices::BuildHandles() {
  m_groups.clear();
  HandlesTr.clear();
  m_meshFilter = gameObject()->GetComponent<engine::MeshFilter>();
  if (!m_meshFilter || m_meshFilter->sharedMesh() == nullptr) {
    engine::Log::Warning("PaintVertices on '{}' has no mesh to edit.", name());
    m_mesh.reset();
    m_verts.clear();
    return;
  }
  // Edits go to a private copy, which keeps them out of the mesh that was shared until now.
  m_mesh = std::make_shared<engine::Mesh>(*m_meshFilter->sharedMesh());
  m_meshFilter->SetMesh(m_mesh);
  m_verts = m_mesh->vertices;
  for (const engine::Vec3& vertex : m_verts) {
    m_vertPos = transform()->TransformPoint(vertex);
    engine::GameObject* handle = scene().CreateGameObject("", transform());
    handle->transform()->SetPosition(m_vertPos);
    size_t group = 0;
    // Distance is measured to a group's first handle, not to its other members. With a threshold
    // of 0.1 and vertices at x = 0, 0.06 and 0.12, the second joins group 0, but the third is 0.12
    // from that handle and opens group 1.
    while (group < m_groups.size() &&
           !(m_groups[group] &&
             engine::Vec3::Distance(m_groups[group]->transform()->position(), m_vertPos) < DistThreshold))
      ++group;
    if (group == m_groups.size()) {
      m_groups.emplace_back(handle);
    } else {
      // Later handles become children of the group's first one, so dragging that one moves them
      // all.
      handle->transform()->SetParent(m_groups[group]->transform());
    }
    handle->name = HandlePrefix + std::to_string(group);
    HandlesTr.emplace_back(handle->transform());
  }
}

void PaintVertices::FinishEditing() {
  // Destroying a group's first handle takes the handles parented to it along. The mesh keeps what
  // the last WriteVertices stored.
  for (const engine::Ref<engine::GameObject>& group : m_groups) {
    if (group) scene().DestroyImmediate(group.Get());
  }
  m_groups.clear();
  HandlesTr.clear();
  scene().Destroy(this);
}

void PaintVertices::WriteVertices() {
  if (!m_mesh) return;
  for (size_t i = 0; i < m_verts.size() && i < HandlesTr.size(); ++i) {
    // A handle deleted by hand leaves its vertex where it was.
    if (HandlesTr[i]) m_verts[i] = transform()->InverseTransformPoint(HandlesTr[i]->position());
  }
  m_mesh->vertices = m_verts;
  // Bounds and normals are derived from the vertices, so both are recomputed after the new
  // positions are in.
  m_mesh->RecalculateBounds();
  m_mesh->RecalculateNormals();
}

void PaintVertices::DrawGroupMarkers(engine::RenderBackend& backend) const {
  const engine::Camera* camera = engine::Camera::main();
  if (!ShowPoints || camera == nullptr) return;
  // The overlay draws in screen pixels, so the world radius is scaled: at 100 pixels per unit the
  // dot has a radius of 3 pixels.
  const float radius = kMarkerRadius * camera->pixelsPerUnit();
  std::array<engine::Vertex, kMarkerSegments * 3> fan;
  for (const engine::Ref<engine::GameObject>& group : m_groups) {
    if (!group) continue;
    const engine::Vec2 centre = camera->WorldToScreenPoint(group->transform()->position()).xy();
    // Each of the 12 segments is a separate triangle spanning 30 degrees from the centre; the last
    // ends at a full turn and closes the disc.
    for (int i = 0; i < kMarkerSegments; ++i) {
      const float from = 2 * engine::Mathf::PI * static_cast<float>(i) / kMarkerSegments;
      const float to = 2 * engine::Mathf::PI * static_cast<float>(i + 1) / kMarkerSegments;
      fan[i * 3] = {centre, kMarkerColor, {}};
      fan[i * 3 + 1] = {centre + engine::Vec2{std::cos(from), std::sin(from)} * radius, kMarkerColor, {}};
      fan[i * 3 + 2] = {centre + engine::Vec2{std::cos(to), std::sin(to)} * radius, kMarkerColor, {}};
    }
    backend.DrawGeometry(nullptr, fan);
  }
}
