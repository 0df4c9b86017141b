#pragma once
// Several pictures read at once, as Texture2D::LoadFromFile reads each in turn (errors in the log included):
// each texture holds its file's bytes and decodes them at its first draw or first CPU access, so pictures
// the game loads but never shows (the pages of the cars not chosen) cost neither decoding nor pixel memory.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// One texture per path, in order; null (and an error in the log) for a file that cannot be read.
std::vector<std::shared_ptr<Texture2D>> LoadTexturesFromFiles(const std::vector<std::string>& paths);

}  // namespace engine
