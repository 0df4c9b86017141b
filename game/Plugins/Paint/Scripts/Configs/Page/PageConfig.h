#pragma once
// A page asset: its size, the name of its save file and the picture it starts from.
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Texture2D;
}

namespace Configs::Page {

class PageConfig {
public:
    virtual ~PageConfig() = default;
    std::string uniqueName;
    // Empty unless loaded or saved at run time.
    std::shared_ptr<engine::Texture2D> StartImageTexture;

    virtual engine::Vector2 GetSize() const = 0;
    const std::string& UniqueName() const { return uniqueName; }
    // Makes the page's save file, when there is one, its start picture.
    void TryLoadStartImageTexture();
};

}  // namespace Configs::Page
