#pragma once
// A mesh drawn at its object's transform: MeshFilter holds the mesh, MeshRenderer draws it with its
// material (Sprites/Default unless set: vertex colours × texture × _Color).
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter final : public Component {
public:
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    void SetSharedMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

private:
    std::shared_ptr<Mesh> mesh_;
};

class MeshRenderer final : public Renderer {
public:
    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;
    bool hasContent() const override;

private:
    MeshFilter* Filter() const;
};

}  // namespace engine
