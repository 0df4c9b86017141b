/*
 * Supplies a page's size and its saved start picture.
 */
#include "Plugins/Paint/Scripts/Configs/Page/ColoringPageConfig.h"
#include "Plugins/Paint/Scripts/Utils/TextureUtil.h"
#include "engine/render/Texture.h"

namespace Configs::Page {

void PageConfig::TryLoadStartImageTexture() {
    // GetSize is virtual, so the concrete page decides the size; when nothing is loaded, the
    // present start picture stays.
    if (auto t = Utils::TextureUtil::LoadTextureFromFile(GetSize(), uniqueName)) StartImageTexture = std::move(t);
}

engine::Vector2 ColoringPageConfig::GetSize() const {
    if (regionTexture) return {static_cast<float>(regionTexture->width()), static_cast<float>(regionTexture->height())};
    return declaredSize;
}

}  // namespace Configs::Page
