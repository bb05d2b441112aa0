#include "game/presentation/PaintVertices.h"

#include "engine/core/Application.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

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
  DestroyMe = false;
}

void PaintVertices::OnEnable() {
  // Enabled again in the running game (from code), it still must not touch the mesh.
  if (engine::Application::isPlaying()) return;
  RemoveOldHandles();
  BuildHandles();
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
  m_mesh = std::make_shared<engine::Mesh>(*m_meshFilter->sharedMesh());
  m_meshFilter->SetMesh(m_mesh);
  m_verts = m_mesh->vertices;
  for (const engine::Vec3& vertex : m_verts) {
    m_vertPos = transform()->TransformPoint(vertex);
    engine::GameObject* handle = scene().CreateGameObject("", transform());
    handle->transform()->SetPosition(m_vertPos);
    size_t group = 0;
    while (group < m_groups.size() &&
           !(m_groups[group] &&
             engine::Vec3::Distance(m_groups[group]->transform()->position(), m_vertPos) < DistThreshold))
      ++group;
    if (group == m_groups.size()) {
      m_groups.emplace_back(handle);
    } else {
      handle->transform()->SetParent(m_groups[group]->transform());
    }
    handle->name = HandlePrefix + std::to_string(group);
    HandlesTr.emplace_back(handle->transform());
  }
}

void PaintVertices::FinishEditing() {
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
  m_mesh->RecalculateBounds();
  m_mesh->RecalculateNormals();
}
