/*
 * Turns frames held as three separate 8-bit planes into an RGB picture in a render texture, with
 * the colour arithmetic done in a fragment shader. Upload passes the planes to PlaneTexture
 * objects, which send them to GL at once when a context exists and otherwise hold a packed copy
 * until GetNativeTexture can send it. SetPicture stores which part of the planes to show as a
 * shader vector, and Convert draws through the material that ties planes, vector and shader
 * together. Convert does nothing until Upload has run once; the two share the planes and the
 * uploaded_ flag.
 */
#include "engine/render/YuvFrame.h"

#include <cstring>

#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/internal/GlState.h"
#include "engine/render/internal/RenderInternal.h"

namespace engine {

namespace {

const char* kYuvVertex = R"(
out vec2 v_uv;
void main() {
    v_uv = dd_TexCoord0.xy;
    gl_Position = dd_ObjectToClip(dd_Vertex);
}
)";

// _PictureRect: the picture's offset (xy) and size (zw) in texture coordinates of the planes, whose row 0
// is the top of the frame: v runs downwards there, upwards in the target.
const char* kYuvFragment = R"(
uniform sampler2D _MainTex;
uniform sampler2D _UTex;
uniform sampler2D _VTex;
uniform vec4 _PictureRect;
in vec2 v_uv;
void main() {
    vec2 uv = _PictureRect.xy + vec2(v_uv.x, 1.0 - v_uv.y) * _PictureRect.zw;
    float y = 1.164383 * (texture(_MainTex, uv).r - 16.0 / 255.0);
    float u = texture(_UTex, uv).r - 128.0 / 255.0;
    float v = texture(_VTex, uv).r - 128.0 / 255.0;
    dd_FragColor = vec4(clamp(vec3(y + 1.596027 * v, y - 0.391762 * u - 0.812968 * v, y + 2.017232 * u), 0.0, 1.0), 1.0);
}
)";

// Looked up by name first, so further frames in the same world share one shader.
std::shared_ptr<Shader> YuvShader(World& world) {
    auto& lib = world.Service<render_detail::ShaderLibrary>();
    if (auto s = lib.Find(YuvFrame::kShaderName)) return s;
    ShaderSource src;
    src.name = YuvFrame::kShaderName;
    src.vertex = kYuvVertex;
    src.fragment = kYuvFragment;
    src.properties = {{"_MainTex", ShaderPropertyType::Texture, {}, "black"},
                      {"_UTex", ShaderPropertyType::Texture, {}, "gray"},
                      {"_VTex", ShaderPropertyType::Texture, {}, "gray"},
                      {"_PictureRect", ShaderPropertyType::Vector, {0, 0, 1, 1}}};
    src.blend = BlendState::Opaque();
    return lib.Add(std::move(src));
}

}  // namespace

// ---------------------------------------------------------------------------------------------- PlaneTexture

PlaneTexture::PlaneTexture() { filter_ = FilterMode::Bilinear; }

// With a context, GL reads straight from the caller's memory. Without one the rows are copied,
// since nothing here keeps the caller's pointer for later.
void PlaneTexture::SetPixels(const uint8_t* data, int width, int height, int stride) {
    width_ = width;
    height_ = height;
    if (GraphicsDevice::available()) {
        // A copy left from before the context existed would otherwise be uploaded over this newer
        // picture by GetNativeTexture.
        pending_.clear();
        pendingDirty_ = false;
        Upload(data, stride);
        return;
    }
    pending_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Packs out the stride: with width 6 and stride 8, row 2 is read from byte 16 and written at
    // byte 12.
    for (int r = 0; r < height; ++r)
        std::memcpy(pending_.data() + static_cast<size_t>(r) * static_cast<size_t>(width),
                    data + static_cast<ptrdiff_t>(r) * stride, static_cast<size_t>(width));
    pendingDirty_ = true;
}

void PlaneTexture::Upload(const uint8_t* data, int stride) {
    if (!GpuTextureLive()) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glTexture_ = t;
        glGeneration_ = GraphicsDevice::generation();
        // No plane has size -1, so the new texture takes the glTexImage2D branch below, which
        // allocates its storage.
        gpuWidth_ = gpuHeight_ = -1;
        samplerDirty_ = true;
    }
    gl::BindTextureForUpload(glTexture_);
    // Rows as the decoder laid them out: the stride says where each starts (the renderer keeps the unpack
    // alignment at 1).
    glPixelStorei(GL_UNPACK_ROW_LENGTH, stride);
    // Storage is allocated only when the size changes; frames of the same size overwrite it in
    // place.
    if (gpuWidth_ != width_ || gpuHeight_ != height_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, data);
        gpuWidth_ = width_;
        gpuHeight_ = height_;
    } else if (width_ > 0 && height_ > 0) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RED, GL_UNSIGNED_BYTE, data);
    }
    // The row length is context state, not the texture's: left set, it would skew later uploads of
    // other widths.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (samplerDirty_) ApplySamplerState();
    ++uploads_;
    ++contentVersion_;
}

// The held copy is kept after its upload, so it can fill a new texture if the GL context is
// replaced. Its rows are packed, hence width_ as the stride.
TextureHandle PlaneTexture::GetNativeTexture() {
    if (!GraphicsDevice::available()) return {};
    if (pendingDirty_ || (!GpuTextureLive() && !pending_.empty())) {
        Upload(pending_.data(), width_);
        pendingDirty_ = false;
    } else if (samplerDirty_ && GpuTextureLive()) {
        // ApplySamplerState acts on the bound texture, so the bind comes first.
        gl::BindTextureForUpload(glTexture_);
        ApplySamplerState();
    }
    return {glTexture_};
}

// ---------------------------------------------------------------------------------------------- YuvFrame

YuvFrame::YuvFrame(World& world) {
    for (auto& p : planes_) p = std::make_shared<PlaneTexture>();
    planes_[0]->SetName("Video Y");
    planes_[1]->SetName("Video U");
    planes_[2]->SetName("Video V");
    material_ = std::make_shared<Material>(YuvShader(world));
    material_->SetName("Video YUV");
    material_->SetMainTexture(planes_[0]);
    material_->SetTexture("_UTex", planes_[1]);
    material_->SetTexture("_VTex", planes_[2]);
}

YuvFrame::~YuvFrame() = default;

// A picture of 1920x1080 at (0, 0) in a 1920x1088 frame gives (0, 0, 1, 0.9926), which leaves out
// the bottom 8 rows. Being fractions, the values fit smaller chroma planes too. An empty frame
// size would divide by zero, so it keeps the earlier rectangle.
void YuvFrame::SetPicture(int x, int y, int width, int height, int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) return;
    pictureWidth_ = width;
    pictureHeight_ = height;
    float fw = static_cast<float>(frameWidth), fh = static_cast<float>(frameHeight);
    material_->SetVector("_PictureRect", {static_cast<float>(x) / fw, static_cast<float>(y) / fh,
                                          static_cast<float>(width) / fw, static_cast<float>(height) / fh});
}

void YuvFrame::Upload(const YuvPlane& y, const YuvPlane& u, const YuvPlane& v) {
    const YuvPlane* in[3] = {&y, &u, &v};
    for (int i = 0; i < 3; ++i) planes_[i]->SetPixels(in[i]->data, in[i]->width, in[i]->height, in[i]->stride);
    uploaded_ = true;
}

// Returns false, with dest untouched, before the first Upload or without a context.
bool YuvFrame::Convert(RenderTexture& dest) {
    if (!uploaded_ || !GraphicsDevice::available()) return false;
    // At the picture's own size every pixel centre is a luma texel's centre: nearest sampling gives the
    // same colours as bilinear, for less work on a software rasteriser. Chroma stays bilinear.
    bool oneToOne = dest.width() == pictureWidth_ && dest.height() == pictureHeight_;
    // Chosen again on each call, because dest may differ in size from the last one.
    planes_[0]->SetFilterMode(oneToOne ? FilterMode::Point : FilterMode::Bilinear);
    RenderTexture* previous = RenderTexture::active();
    Graphics::Blit(planes_[0].get(), &dest, material_.get());
    // Puts back the caller's render target, so that later draws and ReadPixels don't go to dest.
    RenderTexture::SetActive(previous);
    return true;
}

}  // namespace engine
