/*
 * Packs the part pictures of a figure into one RGBA texture and hands out loaded figures from a
 * cache kept per world. Load looks the path up in the cache, and on a miss parses the skeleton
 * file and passes the result to Build. Build reads the pictures, drops those whose size disagrees
 * with the attachments, lets Pack place the rest, then copies the pixels and records where each
 * picture ended up. One image index ties the steps together: it numbers the names in the data, the
 * pictures read, the expected sizes and the finished regions.
 */
#include "engine/anim/SkeletonAtlas.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <numeric>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureFiles.h"
#include "engine/storage/AssetRoot.h"

namespace engine {

namespace {

constexpr int kPad = 2;  // border pixels around each picture, copied from its edge

// x and y are filled in by Pack and point at the picture itself, inside its border; w and h leave
// the border out too. image indexes the data's picture list.
struct Placement {
    int image, x, y, w, h;
};

// Shelf packing: tallest pictures first, rows left to right, in a texture `width` wide.
int Pack(std::vector<Placement>& items, int width) {
    // Sorting indices instead of the placements leaves the caller's order alone, and the stable
    // sort keeps pictures of equal height in that order, so the same input gives the same layout.
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return items[a].h > items[b].h; });
    int x = 0, y = 0, rowHeight = 0;
    for (size_t i : order) {
        Placement& p = items[i];
        int w = p.w + 2 * kPad, h = p.h + 2 * kPad;
        // Two pictures 300 wide need 304 each with borders; in a 512 texture the second would end
        // at 608, so it opens a new row. The caller must pass a width no smaller than the widest
        // bordered picture, because a row's first picture is placed without a further check.
        if (x + w > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        p.x = x + kPad;
        p.y = y + kPad;
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    // y is the bottom of the row still being filled, so its height has to be added. No items gives
    // 0.
    return y + rowHeight;
}

}  // namespace

std::shared_ptr<SkeletonAtlas> SkeletonAtlas::Build(const SkeletonData& data) {
    auto atlas = std::make_shared<SkeletonAtlas>();
    const auto& names = data.images();
    atlas->regions_.resize(names.size());
    std::vector<std::string> paths;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) paths.push_back(data.ImagePath(i));
    std::vector<std::shared_ptr<Texture2D>> pictures = LoadTexturesFromFiles(paths);

    // The size every attachment of a picture expects: a picture of another size is a broken figure.
    std::vector<std::pair<float, float>> expected(names.size(), {0.0f, 0.0f});
    for (const Skin& skin : data.skins())
        for (const Skin::Entry& e : skin.entries)
            expected[static_cast<size_t>(e.attachment.region)] = {e.attachment.width, e.attachment.height};

    std::vector<Placement> items;
    int widest = 0;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        const auto& pic = pictures[static_cast<size_t>(i)];
        if (!pic) continue;  // LoadFromFile logged it
        auto [ew, eh] = expected[static_cast<size_t>(i)];
        // Whole picture sizes convert to float exactly, so this comparison needs no tolerance; an
        // attachment with a fractional size such as 100.5 cannot match. A skipped picture keeps
        // its default region, which is marked invalid.
        if (static_cast<float>(pic->width()) != ew || static_cast<float>(pic->height()) != eh) {
            Debug::LogError("[SkeletonAtlas] " + paths[static_cast<size_t>(i)] + " is " + std::to_string(pic->width()) + "x" +
                            std::to_string(pic->height()) + " pixels; figure '" + data.name() + "' draws it at " +
                            std::to_string(static_cast<int>(ew)) + "x" + std::to_string(static_cast<int>(eh)));
            continue;
        }
        items.push_back({i, 0, 0, pic->width(), pic->height()});
        widest = std::max(widest, pic->width() + 2 * kPad);
    }
    // The narrowest of 512, 1024, 2048 that keeps the atlas no taller than it is wide.
    int width = 512;
    while (width < widest) width *= 2;
    // The width doubles until the sheet is no taller than wide or 4096 is reached. Each try packs
    // from scratch and overwrites the earlier positions. A widest picture of 700 starts the search
    // at 1024.
    int height = Pack(items, width);
    while (height > width && width < 4096) {
        width *= 2;
        height = Pack(items, width);
    }
    // Rounds up to a multiple of 4, so 301 becomes 304. With no usable picture the height is 4,
    // not 0, and a texture can still be made.
    height = std::max(4, (height + 3) / 4 * 4);

    auto tex = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32);
    tex->SetName(data.name() + " atlas");
    std::span<uint8_t> dst = tex->GetRawTextureData();
    // Space that no picture covers stays fully transparent.
    std::fill(dst.begin(), dst.end(), uint8_t{0});
    for (const Placement& p : items) {
        const Texture2D& src = *pictures[static_cast<size_t>(p.image)];
        std::span<const uint8_t> s = src.GetRawTextureData();
        const int ch = src.channels();
        // Rows bottom first in both; the border repeats the picture's edge pixels.
        for (int y = -kPad; y < p.h + kPad; ++y) {
            int sy = std::clamp(y, 0, p.h - 1);
            for (int x = -kPad; x < p.w + kPad; ++x) {
                int sx = std::clamp(x, 0, p.w - 1);
                const uint8_t* sp = &s[(static_cast<size_t>(sy) * static_cast<size_t>(p.w) + static_cast<size_t>(sx)) * static_cast<size_t>(ch)];
                uint8_t* dp = &dst[(static_cast<size_t>(p.y + y) * static_cast<size_t>(width) + static_cast<size_t>(p.x + x)) * 4];
                dp[0] = sp[0];
                dp[1] = sp[1];
                dp[2] = sp[2];
                // A picture without an alpha channel becomes opaque. The three copies above need a
                // source of at least three channels.
                dp[3] = ch == 4 ? sp[3] : uint8_t{255};
            }
        }
        Region& r = atlas->regions_[static_cast<size_t>(p.image)];
        // The rectangle leaves the border out, so sampling right at its edge blends with the
        // repeated edge pixels.
        r.uv = {static_cast<float>(p.x) / static_cast<float>(width), static_cast<float>(p.y) / static_cast<float>(height),
                static_cast<float>(p.w) / static_cast<float>(width), static_cast<float>(p.h) / static_cast<float>(height)};
        r.width = p.w;
        r.height = p.h;
        r.valid = true;
    }
    tex->SetFilterMode(FilterMode::Bilinear);
    tex->Apply(false);
    atlas->texture_ = std::move(tex);
    return atlas;
}

namespace {

// Figures loaded in this world, by path: every instance shares one data and one atlas.
struct SkeletonCache final : WorldService {
    explicit SkeletonCache(World&) {}
    std::map<std::string, SkeletonDataAsset> figures;
};

}  // namespace

SkeletonDataAsset SkeletonDataAsset::Load(const std::string& skeletonPath) {
    auto& cache = World::Current().Service<SkeletonCache>();
    // The key is absolute and has "." and ".." folded away, so different spellings of a path meet
    // in one entry. The folding works on the text alone and does not follow symbolic links.
    std::string key = std::filesystem::absolute(skeletonPath).lexically_normal().string();
    if (auto it = cache.figures.find(key); it != cache.figures.end()) return it->second;
    SkeletonData::LoadError error;
    auto data = SkeletonData::Load(skeletonPath, &error);
    if (!data) {
        // A failed load is not cached, so the next request for the path reads the file again.
        Debug::LogError(error.message);
        return {};
    }
    SkeletonDataAsset asset{data, SkeletonAtlas::Build(*data)};
    // The cache keeps its own shared pointers, so a figure stays loaded after its last instance is
    // gone, for as long as the cache lives.
    cache.figures.emplace(key, asset);
    return asset;
}

SkeletonDataAsset SkeletonDataAsset::LoadFigure(const std::string& figure) {
    return Load(AssetRoot::Path("anim/" + figure + "/skeleton.json"));
}

}  // namespace engine
