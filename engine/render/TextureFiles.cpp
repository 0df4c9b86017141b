#include "engine/render/TextureFiles.h"

namespace engine {

std::vector<std::shared_ptr<Texture2D>> LoadTexturesFromFiles(const std::vector<std::string>& paths) {
    // Reading a file and its header is cheap; the decoding that once made this worth spreading over worker
    // threads now waits for the picture's first use.
    std::vector<std::shared_ptr<Texture2D>> out;
    out.reserve(paths.size());
    for (const std::string& path : paths) out.push_back(Texture2D::LoadFromFile(path));
    return out;
}

}  // namespace engine
