/*
 * Holds pictures on the CPU and the GPU and moves them between the two. A Texture2D may start as
 * encoded file bytes, is decoded when its pixels are first needed, and is uploaded by Apply or
 * when GetNativeTexture finds the GPU copy stale or gone. A RenderTexture lives on the GPU and is
 * created at first use. GL names are tied to the device generation, so both kinds make new ones
 * after the context changes. The pool at the end lends out render textures and frees those left
 * idle.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/internal/GlState.h"
#include "engine/render/internal/RenderInternal.h"
#include "engine/render/internal/RenderTexturePool.h"

namespace engine {

// ---------------------------------------------------------------------------------------------- Texture

Texture::~Texture() { DeleteGpuTexture(); }

// A GL name means something only in the context that made it. The stored generation tells a
// current name from a leftover one, whose number may by now belong to another object.
bool Texture::GpuTextureLive() const {
    return glTexture_ != 0 && glGeneration_ == GraphicsDevice::generation() && GraphicsDevice::available();
}

void Texture::DeleteGpuTexture() {
    if (GpuTextureLive()) {
        GLuint t = glTexture_;
        // GL may hand out a deleted name again, so the state layer is told to forget it before the
        // delete. A name from an earlier generation is just zeroed, without a GL call.
        gl::ForgetTexture(t);
        glDeleteTextures(1, &t);
    }
    glTexture_ = 0;
    glGeneration_ = 0;
}

// The sampler setters make no GL calls, so they work without a context; the flag makes the next
// GetNativeTexture or upload apply the change.
void Texture::SetFilterMode(FilterMode f) {
    if (filter_ == f) return;
    filter_ = f;
    samplerDirty_ = true;
}
void Texture::SetWrapMode(TextureWrapMode w) {
    if (wrapU_ == w && wrapV_ == w) return;
    wrapU_ = wrapV_ = w;
    samplerDirty_ = true;
}
void Texture::SetWrapModeU(TextureWrapMode w) {
    if (wrapU_ == w) return;
    wrapU_ = w;
    samplerDirty_ = true;
}
void Texture::SetWrapModeV(TextureWrapMode w) {
    if (wrapV_ == w) return;
    wrapV_ = w;
    samplerDirty_ = true;
}

// Sets parameters on whatever is bound to GL_TEXTURE_2D, so the caller must bind this texture
// first.
void Texture::ApplySamplerState() {
    GLint mag = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    if (filter_ == FilterMode::Trilinear && !hasMips_ && !warnedNoMips_) {
        warnedNoMips_ = true;
        Debug::LogWarning("[Texture] '" + name() + "' has no mipmaps: trilinear filtering samples it bilinearly");
    }
    // Magnification has no mipmap modes, so only the minifying filter changes here. Choosing a
    // mipmap filter for a texture without its lower levels would make it incomplete in GL, hence
    // the test on hasMips_.
    if (hasMips_) {
        min = filter_ == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
              : filter_ == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                : GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapU_ == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapV_ == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    samplerDirty_ = false;
}

// ---------------------------------------------------------------------------------------------- Texture2D

// The bytes of the file a picture came from, and where it came from (for the log).
struct Texture2D::EncodedSource {
    std::string origin;
    std::vector<uint8_t> bytes;
};

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
    Reinitialize(width, height, format);
}

// Starts a blank, zero-filled picture and drops any encoded source. Negative sizes become 0. The
// format is set before the buffer is sized because the bytes per pixel follow from it. The GPU
// copy stays as it was until the next upload.
void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    format_ = format;
    source_.reset();
    pixelsPending_ = false;
    data_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(channels()), 0);
    cpuDirty_ = true;
}

size_t Texture2D::encodedBytes() const { return source_ ? source_->bytes.size() : 0; }

// Takes over the encoded bytes and learns size and format from the header, leaving the decoding to
// EnsurePixels. While pixelsPending_ is set, source_ must hold the bytes and data_ is not to be
// read. On failure the texture keeps its earlier picture.
bool Texture2D::DeferImage(std::string origin, std::vector<uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    int w = 0, h = 0, n = 0;
    // Only the header is read here (for a PNG, the signature and IHDR; PLTE and tRNS for palettes).
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n) || w <= 0 || h <= 0) return false;
    // Passing 0×0 avoids allocating a blank buffer that decoding would replace; the real size is
    // filled in afterwards. Three channels stay RGB, while grey and palettes with alpha become
    // RGBA.
    Reinitialize(0, 0, n == 3 ? TextureFormat::RGB24 : TextureFormat::RGBA32);  // as LoadImage decides
    // Swapping with an empty vector gives the memory back, whereas clear would keep the capacity.
    std::vector<uint8_t>().swap(data_);
    width_ = w;
    height_ = h;
    source_ = std::make_shared<const EncodedSource>(EncodedSource{std::move(origin), std::move(bytes)});
    pixelsPending_ = true;
    cpuDirty_ = true;
    return true;
}

// Decodes a pending picture into data_ and keeps source_, so Upload can drop the pixels again
// later. It is const because reading a pixel may trigger it. Whatever reads data_ has to call this
// first.
void Texture2D::EnsurePixels() const {
    if (!pixelsPending_) return;
    // Cleared before decoding, so a damaged file is tried and logged once and not at each read.
    pixelsPending_ = false;
    const size_t size = static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(channels());
    const std::vector<uint8_t>& bytes = source_->bytes;
    int w = 0, h = 0, n = 0;
    // Asking for channels() makes the decoded layout match the format chosen from the header,
    // whatever the file itself stores.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, channels());
    ++decodeCount_;
    // The header gave the size the texture has been reporting. A decode of another size would not
    // fit the buffer computed from it.
    if (!pixels || w != width_ || h != height_) {
        if (pixels) stbi_image_free(pixels);
        Debug::LogError("[Texture2D] '" + source_->origin + "' is damaged: " + (stbi_failure_reason() ? stbi_failure_reason() : "no pixels") +
                        "; it shows as transparent black");
        // Nothing better will come from these bytes: the blank copy is the picture from now on.
        source_.reset();
        data_.assign(size, 0);
        return;
    }
    // The file is top row first; the texture keeps the bottom row first.
    data_.resize(size);
    const size_t stride = static_cast<size_t>(w) * static_cast<size_t>(channels());
    // Rows are copied in reverse: with h = 3, file row 0 lands in row 2, row 1 stays and row 2
    // lands in row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(data_.data() + static_cast<size_t>(h - 1 - y) * stride, pixels + static_cast<size_t>(y) * stride, stride);
    stbi_image_free(pixels);
}

// Call this before changing data_. It drops source_, since the encoded bytes no longer describe
// the picture, and from then on Upload keeps the CPU copy because nothing could restore it. With
// overwritingAll a pending file is not decoded, only a zeroed buffer made, so the caller must then
// write all the pixels.
void Texture2D::EnsureOwnPixels(bool overwritingAll) {
    if (overwritingAll && pixelsPending_) {
        pixelsPending_ = false;
        data_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(channels()), 0);
    }
    EnsurePixels();
    source_.reset();
}

// Writes through the span are not noticed here, so call Apply afterwards to send them to the GPU.
std::span<uint8_t> Texture2D::GetRawTextureData() {
    EnsureOwnPixels();  // the caller may write through it
    return data_;
}

// Reading keeps the encoded source. An upload may then free data_, so do not hold the span across
// Apply or GetNativeTexture.
std::span<const uint8_t> Texture2D::GetRawTextureData() const {
    EnsurePixels();
    return data_;
}

std::shared_ptr<Texture2D> Texture2D::FromImage(std::span<const uint8_t> bytes) {
    auto t = std::make_shared<Texture2D>(1, 1);
    if (!t->LoadImage(bytes)) return nullptr;
    return t;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("[Texture2D] Cannot open '" + path + "'");
        return nullptr;
    }
    // One read of the whole file (a byte-by-byte stream iterator cost more than the rest of loading).
    // Only a regular file has a size to read (a folder opens, but reads nothing).
    std::vector<uint8_t> bytes;
    std::error_code ec;
    // Anything but a regular file leaves bytes empty, which DeferImage refuses, so a folder ends
    // in the "not a picture" error.
    const std::uintmax_t size = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    if (!ec && size > 0) {
        bytes.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        // Cut to what was really read, in case the file got shorter after its size was taken.
        bytes.resize(static_cast<size_t>(in.gcount()));
    }
    auto t = std::make_shared<Texture2D>(0, 0);
    if (!t->DeferImage(path, std::move(bytes))) {
        Debug::LogError("[Texture2D] '" + path + "' is not a picture");
        return nullptr;
    }
    return t;
}

// Decodes at once, unlike DeferImage, and uploads if there is a context. The old picture is
// replaced only after decoding has succeeded, so a false result leaves it untouched.
bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return false;
    int w = 0, h = 0, n = 0;
    const auto* p = reinterpret_cast<const stbi_uc*>(bytes.data());
    int len = static_cast<int>(bytes.size());
    if (!stbi_info_from_memory(p, len, &w, &h, &n)) return false;
    int want = n == 3 ? 3 : 4;
    stbi_uc* pixels = stbi_load_from_memory(p, len, &w, &h, &n, want);
    if (!pixels) return false;
    Reinitialize(w, h, want == 3 ? TextureFormat::RGB24 : TextureFormat::RGBA32);
    // The file is top row first; the texture keeps the bottom row first.
    size_t stride = static_cast<size_t>(w) * static_cast<size_t>(want);
    for (int y = 0; y < h; ++y)
        std::memcpy(data_.data() + static_cast<size_t>(h - 1 - y) * stride, pixels + static_cast<size_t>(y) * stride, stride);
    stbi_image_free(pixels);
    Apply(mipChain_);
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (width_ == 0 || height_ == 0) return out;
    EnsurePixels();
    int stride = width_ * channels();
    // Walk the rows backwards so the file gets the top row first.
    const uint8_t* last = data_.data() + static_cast<size_t>(height_ - 1) * static_cast<size_t>(stride);
    stbi_write_png_to_func(
        [](void* ctx, void* d, int size) {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            const auto* b = static_cast<const uint8_t*>(d);
            v->insert(v->end(), b, b + size);
        },
        &out, width_, height_, channels(), last, -stride);
    return out;
}

// Gives the byte offset of a pixel after applying the wrap modes. Width and height must not be 0,
// because Repeat divides by them and clamp needs a valid range; callers check that first.
size_t Texture2D::Index(int x, int y) const {
    auto wrap = [](int v, int n, TextureWrapMode m) {
        if (m == TextureWrapMode::Repeat) {
            v %= n;
            // The remainder keeps the sign of v in C++. With n = 4, -1 gives -1 and becomes 3, and
            // 5 gives 1; clamping would turn them into 0 and 3.
            return v < 0 ? v + n : v;
        }
        return std::clamp(v, 0, n - 1);
    };
    x = wrap(x, width_, wrapU_);
    y = wrap(y, height_, wrapV_);
    return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * static_cast<size_t>(channels());
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (width_ == 0 || height_ == 0) return {0, 0, 0, 0};
    EnsurePixels();
    const uint8_t* p = data_.data() + Index(x, y);
    return format_ == TextureFormat::RGBA32 ? Color32{p[0], p[1], p[2], p[3]} : Color32{p[0], p[1], p[2], 255};
}
Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y); }

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    // Writes outside the picture are dropped, while reads outside it follow the wrap modes.
    // Testing first also spares a pending file from being decoded for nothing.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    EnsureOwnPixels();
    uint8_t* p = data_.data() + Index(x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    if (format_ == TextureFormat::RGBA32) p[3] = c.a;
    cpuDirty_ = true;
}
void Texture2D::SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32(c)); }

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (width_ == 0 || height_ == 0) return Color::clear();
    // Pixel centres lie at half coordinates, hence the -0.5. With a width of 4, u = 0.5 gives fx =
    // 1.5, an even mix of columns 1 and 2.
    float fx = u * static_cast<float>(width_) - 0.5f, fy = v * static_cast<float>(height_) - 0.5f;
    // floor matters left of the first centre: u = 0 gives -0.5, which must become column -1 with
    // weight 0.5. A plain cast would give column 0. Index then wraps or clamps the -1.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    Color a = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color b = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(a, b, ty);
}

// Resizes the caller's vector, so passing the same one again avoids a new allocation. The straight
// copy for RGBA relies on Color32 being four bytes in r, g, b, a order.
void Texture2D::GetPixels32(std::vector<Color32>& out) const {
    size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    out.resize(n);
    EnsurePixels();
    if (format_ == TextureFormat::RGBA32) {
        std::memcpy(out.data(), data_.data(), n * 4);
        return;
    }
    for (size_t i = 0; i < n; ++i) out[i] = {data_[i * 3], data_[i * 3 + 1], data_[i * 3 + 2], 255};
}
std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out;
    GetPixels32(out);
    return out;
}

void Texture2D::SetPixels32(std::span<const Color32> px) {
    size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    // A wrong count is refused before EnsureOwnPixels, so the picture and its encoded source stay
    // as they were.
    if (px.size() != n) {
        Debug::LogError("[Texture2D] SetPixels32 needs " + std::to_string(n) + " pixels, got " + std::to_string(px.size()));
        return;
    }
    EnsureOwnPixels(true);
    if (format_ == TextureFormat::RGBA32) {
        std::memcpy(data_.data(), px.data(), n * 4);
    } else {
        for (size_t i = 0; i < n; ++i) {
            data_[i * 3] = px[i].r;
            data_[i * 3 + 1] = px[i].g;
            data_[i * 3 + 2] = px[i].b;
        }
    }
    cpuDirty_ = true;
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = GetPixel(x, y);
    return out;
}

void Texture2D::SetPixels(std::span<const Color> px) {
    size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    if (px.size() != n) {
        Debug::LogError("[Texture2D] SetPixels needs " + std::to_string(n) + " pixels, got " + std::to_string(px.size()));
        return;
    }
    // Done ahead of the loop because SetPixel would otherwise decode a pending file that is about
    // to be overwritten.
    EnsureOwnPixels(true);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, px[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]);
}

void Texture2D::LoadRawTextureData(std::span<const uint8_t> bytes) {
    const size_t size = static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(channels());
    if (bytes.size() != size) {
        Debug::LogError("[Texture2D] LoadRawTextureData needs " + std::to_string(size) + " bytes, got " +
                        std::to_string(bytes.size()));
        return;
    }
    EnsureOwnPixels(true);
    std::memcpy(data_.data(), bytes.data(), bytes.size());
    cpuDirty_ = true;
}

void Texture2D::Fill(Color32 c) {
    size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    int ch = channels();
    EnsureOwnPixels(true);
    for (size_t i = 0; i < n; ++i) {
        uint8_t* p = data_.data() + i * static_cast<size_t>(ch);
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        if (ch == 4) p[3] = c.a;
    }
    cpuDirty_ = true;
}

// Without a context the picture just stays marked dirty, and GetNativeTexture uploads it once
// there is one. makeNoLongerReadable only clears a flag and frees nothing itself.
void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    cpuDirty_ = true;
    if (GraphicsDevice::available()) Upload(updateMipmaps);
    if (makeNoLongerReadable) readable_ = false;
}

// Sends data_ to the GPU, making the GL texture first if there is none in this generation. Needs a
// live context, which both callers check.
void Texture2D::Upload(bool makeMipmaps) {
    EnsurePixels();
    if (!GpuTextureLive()) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glTexture_ = t;
        glGeneration_ = GraphicsDevice::generation();
        // Sizes of -1 match no real texture, so a new name is sure to get its storage from
        // glTexImage2D below.
        gpuWidth_ = gpuHeight_ = -1;
        samplerDirty_ = true;
    }
    gl::BindTextureForUpload(glTexture_);
    GLenum fmt = format_ == TextureFormat::RGBA32 ? GL_RGBA : GL_RGB;
    if (gpuWidth_ != width_ || gpuHeight_ != height_ || gpuFormat_ != format_) {
        makeMipmaps = true;  // a new top level: the old levels below do not fit it
        GLint internal = format_ == TextureFormat::RGBA32 ? GL_RGBA8 : GL_RGB8;
        glTexImage2D(GL_TEXTURE_2D, 0, internal, width_, height_, 0, fmt, GL_UNSIGNED_BYTE, data_.empty() ? nullptr : data_.data());
        gpuWidth_ = width_;
        gpuHeight_ = height_;
        gpuFormat_ = format_;
    } else if (width_ > 0 && height_ > 0) {
        // Same size and format: the existing storage is refilled. Unless makeMipmaps is set, the
        // lower levels keep the old picture.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, fmt, GL_UNSIGNED_BYTE, data_.data());
    }
    const bool mips = mipChain_ && width_ > 0 && height_ > 0;
    if (mips && makeMipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    if (mips != hasMips_) samplerDirty_ = true;
    hasMips_ = mips;
    ApplySamplerState();
    cpuDirty_ = false;
    ++contentVersion_;
    if (source_ && !keepPixels_) {
        // The GPU has the picture and the file bytes can make the CPU copy again: give its memory back.
        std::vector<uint8_t>().swap(data_);
        pixelsPending_ = true;
    }
}

// Gives the renderer an up-to-date texture, or an empty handle without a context. A picture loaded
// from a file is usually decoded here, at its first use. A change of filter or wrap alone is
// applied without sending the pixels again.
TextureHandle Texture2D::GetNativeTexture() {
    if (!GraphicsDevice::available()) return {};
    if (cpuDirty_ || !GpuTextureLive()) {
        Upload(true);
    } else if (samplerDirty_) {
        gl::BindTextureForUpload(glTexture_);
        ApplySamplerState();
    }
    return {glTexture_};
}

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
    if (!GraphicsDevice::available()) {
        Debug::LogError("[Texture2D] ReadPixels needs a graphics context");
        return;
    }
    RenderTexture* rt = RenderTexture::active();
    int tw = rt ? rt->width() : Screen::width(), th = rt ? rt->height() : Screen::height();
    // Reads from the active render texture or, with none, the screen. The framebuffer stays bound
    // afterwards.
    gl::BindFramebuffer(rt ? rt->Framebuffer().id : 0);
    int sx = static_cast<int>(std::floor(source.x)), sy = static_cast<int>(std::floor(source.y));
    int sw = static_cast<int>(std::lround(source.width)), sh = static_cast<int>(std::lround(source.height));
    // Clip against the source target and against this texture.
    if (sx < 0) { destX -= sx; sw += sx; sx = 0; }
    if (sy < 0) { destY -= sy; sh += sy; sy = 0; }
    if (destX < 0) { sx -= destX; sw += destX; destX = 0; }
    if (destY < 0) { sy -= destY; sh += destY; destY = 0; }
    sw = std::min({sw, tw - sx, width_ - destX});
    sh = std::min({sh, th - sy, height_ - destY});
    if (sw <= 0 || sh <= 0) return;
    // Only part of the picture is replaced, so a pending file has to be decoded in full here.
    // Coming after the clipping, an empty read changes nothing.
    EnsureOwnPixels();
    auto& state = render_detail::RenderWorldState::Current();
    std::vector<uint8_t>& scratch = state.ReadBackBuffer(static_cast<size_t>(sw) * static_cast<size_t>(sh) * 4);
    // GL guarantees RGBA bytes for reading such targets. Four bytes per pixel also keep the rows
    // free of padding at GL's default pack alignment, as the loop below expects. GL and the
    // texture both put the bottom row first, so no flip is needed.
    glReadPixels(sx, sy, sw, sh, GL_RGBA, GL_UNSIGNED_BYTE, scratch.data());
    int ch = channels();
    for (int y = 0; y < sh; ++y) {
        const uint8_t* src = scratch.data() + static_cast<size_t>(y) * static_cast<size_t>(sw) * 4;
        uint8_t* dst = data_.data() + (static_cast<size_t>(destY + y) * static_cast<size_t>(width_) + static_cast<size_t>(destX)) * static_cast<size_t>(ch);
        if (ch == 4) {
            std::memcpy(dst, src, static_cast<size_t>(sw) * 4);
        } else {
            for (int x = 0; x < sw; ++x) {
                dst[x * 3] = src[x * 4];
                dst[x * 3 + 1] = src[x * 4 + 1];
                dst[x * 3 + 2] = src[x * 4 + 2];
            }
        }
    }
    state.DoneReadingBack();
    cpuDirty_ = true;
}

// ---------------------------------------------------------------------------------------------- RenderTexture

RenderTexture::RenderTexture(float width, float height, int depth, RenderTextureFormat format)
    : depth_(depth <= 0 ? 0 : depth < 24 ? 16 : 24), format_(format) {
    // Rounds up, but forgives tiny float errors: 100.00001 stays 100, while 100.5 becomes 101. The
    // result is at least 1.
    width_ = std::max(1, static_cast<int>(std::ceil(width - 1e-4f)));
    height_ = std::max(1, static_cast<int>(std::ceil(height - 1e-4f)));
}

RenderTexture::~RenderTexture() {
    // activeTarget is a plain pointer, so it must not outlive this object. Find is used so that no
    // render state gets created during destruction.
    if (auto* state = render_detail::RenderWorldState::Find(); state && state->activeTarget == this) state->activeTarget = nullptr;
    Release();
}

bool RenderTexture::IsCreated() const { return GpuTextureLive() && glFramebuffer_ != 0; }

// The framebuffer and depth buffer go first, because GpuTextureLive judges them by the colour
// texture's name and generation, which DeleteGpuTexture clears. The object stays usable: the next
// Create makes everything again, without the old contents.
void RenderTexture::Release() {
    if (GpuTextureLive()) {
        GLuint fb = glFramebuffer_, rb = glDepth_;
        if (fb) {
            gl::ForgetFramebuffer(fb);
            glDeleteFramebuffers(1, &fb);
        }
        if (rb) glDeleteRenderbuffers(1, &rb);
    }
    glFramebuffer_ = glDepth_ = 0;
    DeleteGpuTexture();
}

bool RenderTexture::Create() {
    if (IsCreated()) return true;
    if (!GraphicsDevice::available()) return false;
    // Clears names left from an earlier context, so that none of them mixes with the new ones.
    Release();
    GLuint t = 0;
    glGenTextures(1, &t);
    glTexture_ = t;
    glGeneration_ = GraphicsDevice::generation();
    gl::BindTextureForUpload(t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    hasMips_ = false;
    ApplySamplerState();
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glFramebuffer_ = fb;
    gl::BindFramebuffer(fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t, 0);
    if (depth_ > 0) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glDepth_ = rb;
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        // Depth 24 brings a stencil buffer with it, which sprite masks need; depth 16 has none.
        glRenderbufferStorage(GL_RENDERBUFFER, depth_ >= 24 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, depth_ >= 24 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, rb);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogError("[RenderTexture] Cannot make a " + std::to_string(width_) + "x" + std::to_string(height_) +
                        " render target");
        // Unbound before Release deletes it, so the failed framebuffer does not stay the current
        // target.
        gl::BindFramebuffer(0);
        Release();
        return false;
    }
    // New storage has undefined contents, so it is cleared to transparent black. A scissor
    // rectangle would limit the clear, so it is reset first.
    gl::SetScissor({});
    gl::Clear(true, depth_ > 0, depth_ >= 24, 0, 0, 0, 0);
    ++contentVersion_;
    return true;
}

// Creates the target on demand. An empty handle means there is no context or the target could not
// be made.
FramebufferHandle RenderTexture::Framebuffer() {
    if (!Create()) return {};
    return {glFramebuffer_};
}

TextureHandle RenderTexture::GetNativeTexture() {
    if (!Create()) return {};
    if (samplerDirty_) {
        gl::BindTextureForUpload(glTexture_);
        ApplySamplerState();
    }
    return {glTexture_};
}

RenderTexture* RenderTexture::active() {
    auto* state = render_detail::RenderWorldState::Find();
    return state ? state->activeTarget : nullptr;
}
// The pointer is not owned: the caller keeps the texture alive, and its destructor resets the
// active target.
void RenderTexture::SetActive(RenderTexture* rt) {
    if (!rt && !render_detail::RenderWorldState::Find()) return;  // nothing to reset
    render_detail::RenderWorldState::Current().activeTarget = rt;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth) {
    return render_detail::RenderTexturePool::Of(World::Current()).Get(width, height, depth);
}

// Looks the pool up without creating one, so a late return, after the world or its pool has gone,
// does nothing.
void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
    if (World* w = World::CurrentOrNull())
        if (auto* pool = w->FindService<render_detail::RenderTexturePool>()) pool->Release(rt);
}

// ---------------------------------------------------------------------------------------------- the pool

namespace render_detail {

RenderTexturePool::RenderTexturePool(World& world) : world_(world) {
    hook_ = world_.AddHook(Phase::EndOfFrame, [this] { EndFrame(); }, 1000);
}

RenderTexturePool::~RenderTexturePool() {
    // The hook captures this, so it has to go before the pool does.
    world_.RemoveHook(hook_);
    // Borrowers may still hold a texture; its GPU objects go now all the same, while the context is there.
    for (Entry& e : entries_) e.texture->Release();
}

// Lends a free texture of exactly this size and depth, or makes one. A reused texture still holds
// its last picture, so the borrower must clear or overwrite it.
std::shared_ptr<RenderTexture> RenderTexturePool::Get(int width, int height, int depth) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The same rounding as in the RenderTexture constructor; without it a request for depth 8
    // would never match the stored 16.
    const int d = depth <= 0 ? 0 : depth < 24 ? 16 : 24;
    for (Entry& e : entries_)
        if (!e.borrowed && e.texture->width() == width && e.texture->height() == height && e.texture->depth() == d) {
            e.borrowed = e.borrowedThisFrame = true;
            return e.texture;
        }
    auto rt = std::make_shared<RenderTexture>(static_cast<float>(width), static_cast<float>(height), d);
    rt->SetName("TempBuffer");
    entries_.push_back({rt, true, true, 0});
    return rt;
}

// Marks the texture as free and keeps its GPU objects for the next Get, even within the same
// frame. A texture that is not in this pool is ignored.
void RenderTexturePool::Release(const std::shared_ptr<RenderTexture>& rt) {
    for (Entry& e : entries_)
        if (e.texture == rt) e.borrowed = false;
}

size_t RenderTexturePool::borrowed() const {
    size_t n = 0;
    for (const Entry& e : entries_) n += e.borrowed ? 1 : 0;
    return n;
}

void RenderTexturePool::EndFrame() {
    for (Entry& e : entries_) {
        // A texture borrowed and returned within one frame still counts as used, so buffers needed
        // briefly each frame stay at 0 and are not made anew.
        e.idleFrames = e.borrowed || e.borrowedThisFrame ? 0 : e.idleFrames + 1;
        e.borrowedThisFrame = false;
    }
    std::erase_if(entries_, [](Entry& e) {
        if (e.idleFrames < kIdleFramesBeforeTrim) return false;
        // A former borrower may still hold the pointer, so the GPU memory is freed explicitly and
        // does not wait for the last reference.
        e.texture->Release();
        return true;
    });
}

}  // namespace render_detail

}  // namespace engine
