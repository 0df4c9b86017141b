/*
 * Names a clip after its file and hooks .ogv files into the resource loader.
 */
#include "engine/video/VideoClip.h"

#include "engine/storage/AssetRoot.h"
#include "engine/storage/Resources.h"

namespace engine {

// Without a name, "video/logo.ogv" becomes "logo". Only the last extension goes, and a leading dot
// is kept, so ".ogv" stays whole. It reads path_, as path has been moved from.
VideoClip::VideoClip(std::string path, std::string name) : path_(std::move(path)) {
    if (name.empty()) {
        size_t slash = path_.find_last_of('/');
        name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
        if (size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    }
    SetName(std::move(name));
}

std::shared_ptr<VideoClip> VideoClip::FromAsset(const std::string& relative) {
    return std::make_shared<VideoClip>(AssetRoot::Path(relative));
}

void VideoClip::RegisterResourceLoader() {
    Resources::RegisterLoader<VideoClip>({".ogv"}, [](const std::string& path, const std::string& name) {
        return std::make_shared<VideoClip>(path, name);
    });
}

}  // namespace engine
