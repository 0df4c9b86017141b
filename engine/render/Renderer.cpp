/*
 * Registers a renderer with the current world's pipeline while it is enabled and looks after its
 * material list. The list is never left empty and null entries become the default sprite material,
 * so front() needs no check.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/internal/RenderInternal.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SortingLayer.h"

namespace engine {

Renderer::Renderer() { materials_.push_back(render_detail::DefaultSpriteMaterial()); }

Renderer::~Renderer() {
    if (pipeline_) pipeline_->Remove(this);
}

void Renderer::OnEnable() {
    pipeline_ = RenderPipeline::Current();
    if (pipeline_) pipeline_->Add(this);
}

void Renderer::OnDisable() {
    if (pipeline_) pipeline_->Remove(this);
    // Cleared so that the destructor does not remove the renderer a second time.
    pipeline_ = nullptr;
}

// Both counters start at 0, so without the zero test a renderer never drawn would count as visible
// before the first frame.
bool Renderer::isVisible() const { return pipeline_ && visibleFrame_ != 0 && visibleFrame_ == pipeline_->frameSerial(); }

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID_); }

void Renderer::SetSortingLayerName(std::string_view name) {
    int id = SortingLayer::NameToID(name);
    // Id 0 is also the right answer for "Default" itself, so only other names warn.
    if (id == 0 && name != "Default")
        Debug::LogWarning("[Renderer] Unknown sorting layer '" + std::string(name) + "' on '" + gameObject()->name() +
                          "'; using Default");
    sortingLayerID_ = id;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    materials_.front() = m ? std::move(m) : render_detail::DefaultSpriteMaterial();
    ownMaterial_ = false;
}

const std::shared_ptr<Material>& Renderer::material() {
    // Only the first entry is copied, and once; setting a shared material clears the flag, so the
    // next call copies again.
    if (!ownMaterial_) {
        auto copy = std::make_shared<Material>(*materials_.front());
        copy->SetName(materials_.front()->name() + " (Instance)");
        materials_.front() = std::move(copy);
        ownMaterial_ = true;
    }
    return materials_.front();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    if (ms.empty()) ms.push_back(render_detail::DefaultSpriteMaterial());
    for (auto& m : ms)
        if (!m) m = render_detail::DefaultSpriteMaterial();
    materials_ = std::move(ms);
    ownMaterial_ = false;
}

}  // namespace engine
