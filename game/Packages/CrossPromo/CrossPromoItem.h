#pragma once
// One banner of the strip: where a click leads, the offer's name (empty when rebuilt from the cache) and
// the banner picture.
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

struct CrossPromoItem {
    std::string url;
    std::string name;
    std::shared_ptr<engine::Sprite> image;
};
