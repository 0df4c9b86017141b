#pragma once
// Video pictures as decoders give them: three 8-bit planes (luma, then the two chroma planes at their own,
// possibly halved, size), uploaded as single-channel textures and turned into RGB on the GPU by the
// "Hidden/YUVToRGB" shader (BT.601 with video levels: luma 16..235, chroma 16..240). No pixel is
// converted on the CPU.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material;
class World;

// One 8-bit channel per pixel, sampled as (v, 0, 0, 1). Rows are given top row first, the way decoders
// write them; the texture keeps them in that order (row 0 at texture coordinate v = 0), and the YUV
// shader flips. Without a graphics context the pixels wait in a CPU copy until the first draw.
class PlaneTexture final : public Texture {
public:
    PlaneTexture();
    // Replaces the pixels: height rows of width bytes, each row `stride` bytes after the one before.
    void SetPixels(const uint8_t* data, int width, int height, int stride);
    TextureHandle GetNativeTexture() override;
    // Uploads so far (each SetPixels with a context is one, as is the first draw after a CPU copy).
    uint64_t uploads() const { return uploads_; }

private:
    void Upload(const uint8_t* data, int stride);
    std::vector<uint8_t> pending_;  // only while there is no context
    bool pendingDirty_ = false;
    int gpuWidth_ = 0, gpuHeight_ = 0;
    uint64_t uploads_ = 0;
};

struct YuvPlane {
    const uint8_t* data = nullptr;
    int width = 0, height = 0, stride = 0;
};

// Three planes and the material that converts them.
class YuvFrame {
public:
    // The shader is registered in this world (once) and the material made from it.
    explicit YuvFrame(World& world);
    ~YuvFrame();
    YuvFrame(const YuvFrame&) = delete;
    YuvFrame& operator=(const YuvFrame&) = delete;

    // The shown part of the frame, in luma pixels from the top-left corner of a frameWidth x frameHeight
    // frame (coded frames are often larger than the picture).
    void SetPicture(int x, int y, int width, int height, int frameWidth, int frameHeight);
    // Y, Cb (U), Cr (V).
    void Upload(const YuvPlane& y, const YuvPlane& u, const YuvPlane& v);
    // Draws the picture into dest in RGB, stretched to its size, upright (bottom row first like every
    // texture). The active render target is left as it was. False without a context or planes.
    bool Convert(RenderTexture& dest);

    const std::shared_ptr<PlaneTexture>& plane(int i) const { return planes_[i]; }
    const std::shared_ptr<Material>& material() const { return material_; }

    static constexpr const char* kShaderName = "Hidden/YUVToRGB";

private:
    std::shared_ptr<PlaneTexture> planes_[3];
    std::shared_ptr<Material> material_;
    bool uploaded_ = false;
    int pictureWidth_ = 0, pictureHeight_ = 0;
};

}  // namespace engine
