/*
 * Registers a light with the current pipeline while enabled, remembering that pipeline so
 * disabling or destruction leaves the same one.
 */
#include "engine/render/Light2D.h"

#include "engine/render/RenderPipeline.h"

namespace engine {

Light2D::~Light2D() {
    if (pipeline_) pipeline_->Remove(this);
}

void Light2D::OnEnable() {
    pipeline_ = RenderPipeline::Current();
    if (pipeline_) pipeline_->Add(this);
}

void Light2D::OnDisable() {
    if (pipeline_) pipeline_->Remove(this);
    pipeline_ = nullptr;
}

}  // namespace engine
