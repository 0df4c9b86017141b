#pragma once
// All the part pictures of a figure packed into one texture, so a whole figure draws with one texture (one
// batch in the world, one graphic in the interface). Each picture keeps a 2-pixel border copied from its
// own edge, so bilinear sampling never bleeds in a neighbour.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SkeletonData;
class Texture2D;

class SkeletonAtlas {
public:
    struct Region {
        Rect uv;  // texture coordinates: (x, y) the picture's bottom-left, y up
        int width = 0, height = 0;
        bool valid = false;
    };

    // Reads every picture the data names. A picture that cannot be read (or whose size differs from what
    // its attachments say) logs an error; its region stays invalid and those attachments draw nothing.
    static std::shared_ptr<SkeletonAtlas> Build(const SkeletonData& data);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Region& region(int image) const { return regions_[static_cast<size_t>(image)]; }
    int regionCount() const { return static_cast<int>(regions_.size()); }

private:
    std::shared_ptr<Texture2D> texture_;
    std::vector<Region> regions_;
};

// A figure ready to place: its data and its atlas. Load caches per world by path, so every instance of a
// figure shares them.
struct SkeletonDataAsset {
    std::shared_ptr<const SkeletonData> data;
    std::shared_ptr<const SkeletonAtlas> atlas;
    explicit operator bool() const { return data != nullptr; }

    // assets/anim/<figure>/skeleton.json through the asset root; an empty asset (and an error in the log)
    // when it cannot be read.
    static SkeletonDataAsset LoadFigure(const std::string& figure);
    static SkeletonDataAsset Load(const std::string& skeletonPath);
};

}  // namespace engine
