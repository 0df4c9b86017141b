#pragma once
// A video file (Theora in Ogg, .ogv) that a VideoPlayer plays. Making a clip reads nothing: the player
// opens the file when it prepares, and reports a missing or bad file through its error event.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class VideoClip final : public Object {
public:
    explicit VideoClip(std::string path, std::string name = {});
    // A clip of the asset folder by its relative path ("video/logo.ogv").
    static std::shared_ptr<VideoClip> FromAsset(const std::string& relative);
    // Lets Resources::LoadAll<VideoClip> list .ogv files.
    static void RegisterResourceLoader();

    const std::string& originalPath() const { return path_; }

private:
    std::string path_;
};

}  // namespace engine
