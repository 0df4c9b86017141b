/*
 * Makes and resizes render textures, and stores page pictures as PNG files. Saving and loading
 * build the path in the same way from SaveDirPath and the name, so a page is found again under the
 * name it was saved with. File system failures are taken as error codes and end in a log entry, a
 * false or a null, not in an exception.
 */
#include "Plugins/Paint/Scripts/Utils/TextureUtil.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/core/Application.h"

namespace fs = std::filesystem;

namespace Utils {

fs::path TextureUtil::SaveDirPath() {
    fs::path dir = fs::path(engine::Application::persistentDataPath()) / SAVE_DIR_NAME;
    std::error_code ec;
    // An existing folder is no error. A real failure is not reported here; it shows up later, when
    // the file in that folder cannot be opened.
    fs::create_directories(dir, ec);
    return dir;
}

std::shared_ptr<engine::RenderTexture> TextureUtil::CreateRenderTexture(float width, float height) {
    auto rt = std::make_shared<engine::RenderTexture>(std::ceil(width), std::ceil(height), 0,
                                                      engine::RenderTextureFormat::ARGB32);
    rt->SetFilterMode(engine::FilterMode::Point);
    return rt;
}

// The material is given the texture only here. UpdateRenderTextureSize does not touch materials,
// so a new texture it returns must be set on them by the caller.
std::shared_ptr<engine::RenderTexture> TextureUtil::SetupRenderTextureOnMaterial(engine::Material& mat, float width,
                                                                                 float height) {
    auto rt = CreateRenderTexture(width, height);
    mat.SetMainTexture(rt);
    return rt;
}

std::shared_ptr<engine::RenderTexture> TextureUtil::UpdateRenderTextureSize(std::shared_ptr<engine::RenderTexture> renderTexture,
                                                                            float width, float height) {
    // Rounds up just as CreateRenderTexture does: a width of 100.2 made a 101 pixel texture and
    // matches it again. Comparing unrounded values would make a new texture on every call with a
    // fractional size.
    if (renderTexture && renderTexture->width() == static_cast<int>(std::ceil(width)) &&
        renderTexture->height() == static_cast<int>(std::ceil(height)))
        return renderTexture;
    // Anyone else still holding the old pointer is left with a released texture and has to take
    // the returned one.
    if (renderTexture) renderTexture->Release();
    return CreateRenderTexture(width, height);
}

bool TextureUtil::SaveTextureToFile(const engine::Texture2D& texture, const std::string& filename) {
    fs::path target = SaveDirPath() / (filename + ".png");
    // The temporary file sits beside the target ("name.png.tmp"), so the rename stays within one
    // folder and never has to copy data.
    fs::path temp = target;
    temp += ".tmp";
    std::vector<uint8_t> png = texture.EncodeToPNG();
    {
        // The inner block closes the stream before the rename below, which some platforms refuse
        // for an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Pushes buffered bytes out now, so that a full disk shows in the stream state tested
        // next.
        out.flush();
        // An empty encoding would write without error and then replace a good page with an empty
        // file, so it counts as a failure.
        if (!out || png.empty()) {
            engine::Debug::LogError("Could not write " + temp.string());
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        engine::Debug::LogError("Could not write " + target.string() + ": " + ec.message());
        // Must come after the log line, because it overwrites ec. The previous page file is still
        // in place at this point.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::shared_ptr<engine::Texture2D> TextureUtil::LoadTextureFromFile(engine::Vector2 size, const std::string& filename) {
    fs::path path = SaveDirPath() / (filename + ".png");
    std::error_code ec;
    // A page that was never saved is a normal case, so nothing is logged.
    if (!fs::is_regular_file(path, ec)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    auto texture = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGB24, false);
    if (!texture->LoadImage(bytes)) {
        engine::Debug::LogWarning("Page file " + path.string() + " is not a picture; the page starts blank");
        return nullptr;
    }
    // Checked after decoding, when the texture reports the picture's own size. A picture of
    // another size is refused, not stretched.
    if (texture->width() != w || texture->height() != h) {
        engine::Debug::LogWarning("Page file " + path.string() + " is " + std::to_string(texture->width()) + "x" +
                                  std::to_string(texture->height()) + ", not the page's " + std::to_string(w) + "x" +
                                  std::to_string(h) + "; the page starts blank");
        return nullptr;
    }
    return texture;
}

}  // namespace Utils
