#include "engine/render/RenderResources.h"

#include <filesystem>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureFiles.h"
#include "engine/storage/Resources.h"

namespace engine {

void RegisterRenderResourceLoaders() {
    // Pictures from files go to the GPU at their first draw (see LoadTexturesFromFiles).
    Resources::RegisterLoader<Texture2D>({".png"}, [](const std::string& path, const std::string& name) {
        auto t = LoadTexturesFromFiles({path})[0];
        if (t) t->SetName(name);
        return t;
    });
    Resources::RegisterLoader<Sprite>({".png"}, [](const std::string& path, const std::string& name) -> std::shared_ptr<Sprite> {
        // The sprite shares the texture that Resources keeps for the same file.
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path folder = fs::relative(fs::path(path).parent_path(), Resources::root(), ec);
        std::shared_ptr<Texture2D> t;
        if (!ec) t = Resources::Load<Texture2D>((folder / name).generic_string());
        if (!t) t = LoadTexturesFromFiles({path})[0];
        if (!t) return nullptr;
        t->SetName(name);
        auto s = Sprite::Create(t, 100.0f);
        s->SetName(name);
        return s;
    });
}

}  // namespace engine
