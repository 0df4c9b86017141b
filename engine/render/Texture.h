#pragma once
// Pictures the renderer samples: Texture2D (a CPU copy that Apply uploads) and RenderTexture (a GPU target
// that cameras draw into). Rows are stored bottom row first, as GL and texture coordinates have them:
// GetPixel(0, 0) is the bottom-left pixel. PNG files are top row first; loading and encoding flip.
//
// A picture read from a file keeps only the file's bytes until its pixels are needed: its size and format
// come from the file's header, the pixels are decoded at its first upload (its first draw) or its first CPU
// access, and after the upload the CPU copy is dropped again unless SetKeepPixels(true) was called (CPU
// access later decodes the bytes once more). Changing its pixels makes the CPU copy the only one, kept from
// then on.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// A texture or frame buffer on the GPU, in the context that is current; 0 is none. Only the renderer gives
// these out and reads them.
struct TextureHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TextureHandle&) const = default;
};
struct FramebufferHandle {
    uint32_t id = 0;  // 0 is the screen
    bool operator==(const FramebufferHandle&) const = default;
};

enum class TextureFormat { RGBA32, RGB24 };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture : public Object {
public:
    ~Texture() override;
    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 texelSize() const { return {width_ ? 1.0f / width_ : 0.0f, height_ ? 1.0f / height_ : 0.0f}; }

    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode f);
    TextureWrapMode wrapMode() const { return wrapU_; }
    void SetWrapMode(TextureWrapMode w);
    TextureWrapMode wrapModeU() const { return wrapU_; }
    TextureWrapMode wrapModeV() const { return wrapV_; }
    void SetWrapModeU(TextureWrapMode w);
    void SetWrapModeV(TextureWrapMode w);

    // The GPU texture in the current context, made or refreshed on demand; empty without a context.
    virtual TextureHandle GetNativeTexture() = 0;
    // Bumped when the pixels change on the GPU side (uploads, renders into a render texture).
    uint64_t contentVersion() const { return contentVersion_; }

protected:
    Texture() = default;
    void ApplySamplerState();  // for the bound texture
    bool samplerDirty_ = true;
    bool hasMips_ = false;
    bool warnedNoMips_ = false;
    int width_ = 0, height_ = 0;
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrapMode wrapU_ = TextureWrapMode::Clamp, wrapV_ = TextureWrapMode::Clamp;
    uint32_t glTexture_ = 0, glGeneration_ = 0;
    uint64_t contentVersion_ = 1;
    void DeleteGpuTexture();
    bool GpuTextureLive() const;
};

class Texture2D final : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    // A texture decoded from PNG (or JPEG) bytes; null when they are not a picture.
    static std::shared_ptr<Texture2D> FromImage(std::span<const uint8_t> bytes);
    // A texture read from an image file, decoded when its pixels are first needed (see above); null (and an
    // error in the log) when the file cannot be read or its header is not a picture's. Damage past the
    // header shows at the first decode: an error in the log, and transparent black pixels.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::string& path);

    TextureFormat format() const { return format_; }
    int channels() const { return format_ == TextureFormat::RGBA32 ? 4 : 3; }
    bool mipChain() const { return mipChain_; }

    // Replaces size, format and pixels with a decoded image (RGB24 for pictures without alpha, else RGBA32).
    // Returns false and leaves the texture as it was when the bytes are not a picture. Uploads at once.
    bool LoadImage(std::span<const uint8_t> bytes);
    // The pixels as a PNG file.
    std::vector<uint8_t> EncodeToPNG() const;
    // Changes the size and format; the pixels become transparent black.
    void Reinitialize(int width, int height, TextureFormat format);
    void Reinitialize(int width, int height) { Reinitialize(width, height, format_); }

    // Outside the texture, coordinates wrap or clamp as the wrap mode says.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void SetPixel32(int x, int y, Color32 c);
    // Bilinear sample at texture coordinates (0..1 across the texture).
    Color GetPixelBilinear(float u, float v) const;
    std::vector<Color32> GetPixels32() const;
    void GetPixels32(std::vector<Color32>& out) const;  // reuses the vector's storage
    void SetPixels32(std::span<const Color32> pixels);
    std::vector<Color> GetPixels() const;
    void SetPixels(std::span<const Color> pixels);
    // The raw bytes, bottom row first, channels() bytes a pixel. The writable span counts as a change of the
    // pixels (a picture from a file keeps its CPU copy from then on).
    std::span<uint8_t> GetRawTextureData();
    std::span<const uint8_t> GetRawTextureData() const;
    void LoadRawTextureData(std::span<const uint8_t> bytes);
    // Fills every pixel with one colour.
    void Fill(Color32 c);

    // Uploads the CPU copy (now, or at the first draw when there is no context yet). A texture made with a
    // mip chain samples its mipmaps (a mipmapped minification filter); updateMipmaps false keeps the
    // levels below the top as they were (they are made anyway the first time, or when the size changed).
    // Without a mip chain there are no mipmaps, and Trilinear filtering warns once and samples bilinearly.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    // Copies the rectangle source (pixels, origin bottom-left) of the active render target (the screen when
    // none is active) into this texture's CPU copy at (destX, destY). Call Apply to upload it (and to make
    // its mipmaps).
    void ReadPixels(Rect source, int destX, int destY);
    bool isReadable() const { return readable_; }

    // A picture from a file drops its CPU copy after each upload unless told to keep it (for pictures the
    // game reads pixel by pixel all along). Textures made in code always keep theirs.
    void SetKeepPixels(bool keep) { keepPixels_ = keep; }
    bool keepsPixels() const { return keepPixels_ || !source_; }
    // Whether the pixels are decoded and held on the CPU side now, and how many bytes that copy holds.
    bool hasCpuPixels() const { return !pixelsPending_; }
    size_t cpuPixelBytes() const { return data_.capacity(); }
    // The file bytes a picture decodes from (0 for a texture made in code or changed since), and how many
    // times they were decoded.
    size_t encodedBytes() const;
    int decodeCount() const { return decodeCount_; }

    TextureHandle GetNativeTexture() override;

private:
    struct EncodedSource;
    size_t Index(int x, int y) const;
    void Upload(bool makeMipmaps);
    // Decodes the file bytes into the CPU copy if it is not held; the pixels read the same either way.
    void EnsurePixels() const;
    // The pixels are about to change: decoded first (unless every one is about to be overwritten), and from
    // then on the CPU copy is the only one.
    void EnsureOwnPixels(bool overwritingAll = false);
    bool DeferImage(std::string origin, std::vector<uint8_t> bytes);
    TextureFormat format_;
    bool mipChain_;
    bool readable_ = true;
    bool cpuDirty_ = true;
    int gpuWidth_ = 0, gpuHeight_ = 0;
    TextureFormat gpuFormat_ = TextureFormat::RGBA32;
    bool keepPixels_ = false;
    // The CPU copy; for a picture from a file it may be absent (pixelsPending_) and decoded by const readers.
    mutable bool pixelsPending_ = false;
    mutable int decodeCount_ = 0;
    mutable std::vector<uint8_t> data_;
    mutable std::shared_ptr<const EncodedSource> source_;
};

enum class RenderTextureFormat { ARGB32, Default = ARGB32 };

class RenderTexture final : public Texture {
public:
    // Sizes are rounded up to whole pixels; depth is the depth buffer's bits: 0 (none), 16, or 24 (24-bit
    // depth with an 8-bit stencil, needed for sprite masks inside the texture).
    RenderTexture(float width, float height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    int depth() const { return depth_; }
    bool hasStencil() const { return depth_ >= 24; }
    RenderTextureFormat format() const { return format_; }

    // Makes the GPU objects (also done on first use). A new texture is transparent black.
    bool Create();
    bool IsCreated() const;
    // Frees the GPU objects; the content is lost, the next use makes them again.
    void Release();

    // The render target that ReadPixels reads and Graphics draws go to (the current world's); null is the
    // screen.
    static RenderTexture* active();
    static void SetActive(RenderTexture* rt);

    // Render textures to borrow for a moment (Blit chains), from the current world's pool: a released one is
    // given out again for the same size and depth, sizes below 1 count as 1, and one nobody borrowed for
    // three frames is freed. The world's end frees them all.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);

    TextureHandle GetNativeTexture() override;
    // The frame buffer to draw into (creating it if needed); the screen's (0) without a context.
    FramebufferHandle Framebuffer();
    // Marks the content changed (after drawing into it).
    void MarkRendered() { ++contentVersion_; }

private:
    int depth_;
    RenderTextureFormat format_;
    uint32_t glFramebuffer_ = 0, glDepth_ = 0;
};

}  // namespace engine
