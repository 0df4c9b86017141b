#pragma once
// Reading the screen back: the pixels of the window's frame buffer as drawn so far this frame (read them
// after the render pass and before the frame is shown, as FrameRecorder does).
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Texture.h"

namespace engine {

class ScreenCapture {
public:
    // Reads the whole screen into the texture (resizing it to the screen, RGBA32); false without a context.
    static bool ReadScreen(Texture2D& into);
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
    // Reads the screen now and writes it as a PNG file; false (and an error in the log) when it cannot.
    static bool CaptureScreenshot(const std::string& path);
    // Writes a texture as a PNG file.
    static bool WritePNG(const Texture2D& texture, const std::string& path);
};

// Keeps screenshots of a run: every Nth frame into a folder as frame_0001.png... (numbered by frame), and
// the last frame in memory for writing at the end. Reads back after the render pass of each frame.
class FrameRecorder final : public WorldService {
public:
    explicit FrameRecorder(World& world);
    ~FrameRecorder() override;

    // Keeps every frame's pixels so that WriteLastFrame can write the final one.
    void KeepLastFrame(bool keep) { keepLast_ = keep; }
    // every <= 0 switches it off. The folder is made when missing.
    void SaveEvery(int every, std::string folder);
    // Writes the last frame read back; false when there is none or the file cannot be written.
    bool WriteLastFrame(const std::string& path);
    int framesSeen() const { return frames_; }
    // Error of the last failed write (empty when none failed).
    const std::string& lastError() const { return error_; }

private:
    void AfterRender();
    World& world_;
    World::HookId hook_ = 0;
    bool keepLast_ = false;
    bool haveLast_ = false;
    int every_ = 0;
    std::string folder_;
    int frames_ = 0;
    std::string error_;
    Texture2D last_{1, 1};
};

}  // namespace engine
