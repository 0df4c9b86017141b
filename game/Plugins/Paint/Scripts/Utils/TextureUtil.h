#pragma once
// The page texture (made, resized) and the page files under "PaintSaves" in the data folder.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Material;
class RenderTexture;
class Texture2D;
}  // namespace engine

namespace Utils {

class TextureUtil {
public:
    static constexpr const char* SAVE_DIR_NAME = "PaintSaves";

    // The data folder's "PaintSaves", made when missing.
    static std::filesystem::path SaveDirPath();
    // Width and height rounded up; no depth buffer, 32-bit, nearest filtering.
    static std::shared_ptr<engine::RenderTexture> CreateRenderTexture(float width, float height);
    static std::shared_ptr<engine::RenderTexture> SetupRenderTextureOnMaterial(engine::Material& mat, float width,
                                                                               float height);
    // The same texture when it has that rounded-up size; otherwise the old one is released and a new one made.
    static std::shared_ptr<engine::RenderTexture> UpdateRenderTextureSize(std::shared_ptr<engine::RenderTexture> renderTexture,
                                                                          float width, float height);
    // Writes "PaintSaves"/filename.png through a temporary file that replaces the old one in one step.
    // False (and an error in the log) when it cannot be written.
    static bool SaveTextureToFile(const engine::Texture2D& texture, const std::string& filename);
    // The page of that name as a texture of the given size (truncated to whole pixels, 24-bit); none when
    // there is no file, or when the file is not a picture of that size (logged).
    static std::shared_ptr<engine::Texture2D> LoadTextureFromFile(engine::Vector2 size, const std::string& filename);
};

}  // namespace Utils
