#pragma once
// Inside the renderer: the world's temporary render textures (RenderTexture::GetTemporary). A released
// texture is given out again to a request of the same size and depth; one nobody borrowed for
// kIdleFramesBeforeTrim whole frames is dropped (its GPU memory freed) at the end of that frame. The pool's
// end (the world's) frees every texture in it.
//
// Why three frames: effects that borrow a target every frame (blit chains, brush strokes into the page)
// never lose it, and one that skips a frame or two (a paused stroke, a camera that draws every other frame)
// does not pay to make it again; past that the memory (3.5 MiB for a 1280x720 target) is worth more on a
// phone than the fraction of a millisecond it takes to make the target anew.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Texture.h"

namespace engine::render_detail {

class RenderTexturePool final : public WorldService {
public:
    static constexpr int kIdleFramesBeforeTrim = 3;

    explicit RenderTexturePool(World& world);
    ~RenderTexturePool() override;
    static RenderTexturePool& Of(World& w) { return w.Service<RenderTexturePool>(); }

    // Sizes below 1 count as 1, so such requests share one entry like any other size.
    std::shared_ptr<RenderTexture> Get(int width, int height, int depth);
    void Release(const std::shared_ptr<RenderTexture>& rt);

    size_t size() const { return entries_.size(); }
    size_t borrowed() const;

private:
    void EndFrame();

    struct Entry {
        std::shared_ptr<RenderTexture> texture;
        bool borrowed = false;
        bool borrowedThisFrame = false;
        int idleFrames = 0;
    };
    World& world_;
    World::HookId hook_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace engine::render_detail
