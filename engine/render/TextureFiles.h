#pragma once
// Several pictures read at once: the files are read and decoded side by side on worker threads that are
// joined before the call returns; the textures are then made on the calling thread in the order of the
// paths, so the result is exactly that of calling Texture2D::LoadFromFile on each in turn, errors in the
// log included, except that each texture goes to the GPU at its first draw rather than at once.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// One texture per path, in order; null (and an error in the log) for a file that cannot be read.
std::vector<std::shared_ptr<Texture2D>> LoadTexturesFromFiles(const std::vector<std::string>& paths);

}  // namespace engine
