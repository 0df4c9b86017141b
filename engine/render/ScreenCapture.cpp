/*
 * Copies the window's frame buffer into a texture's CPU memory and writes it as PNG, on request or
 * repeatedly during a run. The captures all go through ReadScreen, which fails without a graphics
 * context. FrameRecorder hooks in late in the Render phase and reads into one reused texture,
 * last_, so WriteLastFrame does not need to read the screen again.
 */
#include "engine/render/ScreenCapture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/internal/GlState.h"

namespace engine {

bool ScreenCapture::ReadScreen(Texture2D& into) {
    if (!GraphicsDevice::available()) return false;
    int w = Screen::width(), h = Screen::height();
    if (into.width() != w || into.height() != h || into.format() != TextureFormat::RGBA32)
        into.Reinitialize(w, h, TextureFormat::RGBA32);
    // A camera may have left its own target bound; 0 is the window. RGBA rows are whole multiples
    // of four bytes, so GL's default pack alignment adds no padding.
    gl::BindFramebuffer(0);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, into.GetRawTextureData().data());
    // The window's alpha is whatever blending left there; a screenshot is opaque.
    auto px = into.GetRawTextureData();
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return true;
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    auto t = std::make_shared<Texture2D>(1, 1);
    if (!ReadScreen(*t)) return nullptr;
    return t;
}

bool ScreenCapture::WritePNG(const Texture2D& texture, const std::string& path) {
    auto bytes = texture.EncodeToPNG();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || bytes.empty()) {
        Debug::LogError("[ScreenCapture] Cannot write '" + path + "'");
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Buffered bytes can fail to reach the disk as late as close, so the stream is tested after
    // it.
    if (!out) {
        Debug::LogError("[ScreenCapture] Cannot write '" + path + "'");
        return false;
    }
    return true;
}

bool ScreenCapture::CaptureScreenshot(const std::string& path) {
    Texture2D t(1, 1);
    if (!ReadScreen(t)) {
        Debug::LogError("[ScreenCapture] No graphics context to read the screen from");
        return false;
    }
    return WritePNG(t, path);
}

// ---------------------------------------------------------------------------------------------- FrameRecorder

FrameRecorder::FrameRecorder(World& world) : world_(world) {
    // After the render pass (order 0) and anything else drawn in it.
    hook_ = world_.AddHook(Phase::Render, [this] { AfterRender(); }, 1000000);
}

// The hook captures this, so it must not outlive the recorder.
FrameRecorder::~FrameRecorder() { world_.RemoveHook(hook_); }

void FrameRecorder::SaveEvery(int every, std::string folder) {
    every_ = every;
    folder_ = std::move(folder);
    if (every_ > 0 && !folder_.empty()) {
        std::error_code ec;
        // A failure is ignored here and shows up as a write error in AfterRender.
        std::filesystem::create_directories(folder_, ec);
    }
}

void FrameRecorder::AfterRender() {
    ++frames_;
    // Frames are counted whether saved or not: with every_ = 30 the files are frame_0030.png,
    // frame_0060.png and so on.
    bool save = every_ > 0 && frames_ % every_ == 0;
    if (!keepLast_ && !save) return;
    if (!ScreenCapture::ReadScreen(last_)) return;
    haveLast_ = true;
    if (save) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%04d.png", frames_);
        std::string path = (std::filesystem::path(folder_) / name).string();
        if (!ScreenCapture::WritePNG(last_, path)) error_ = "cannot write " + path;
    }
}

bool FrameRecorder::WriteLastFrame(const std::string& path) {
    // last_ starts as a 1x1 texture, so this flag tells whether it holds a real frame.
    if (!haveLast_) {
        error_ = "no frame was rendered to take a screenshot of";
        return false;
    }
    if (!ScreenCapture::WritePNG(last_, path)) {
        error_ = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
