#include "engine/render/TextureFiles.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include <stb_image.h>

#include "engine/core/Debug.h"

namespace engine {

namespace {
// A decoded picture, bottom row first as textures keep it; no engine state is touched while decoding.
struct Decoded {
    bool opened = false;
    int width = 0, height = 0, channels = 0;
    struct Free {
        void operator()(stbi_uc* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<stbi_uc, Free> pixels;
    size_t size = 0;
};

Decoded DecodeFile(const std::string& path) {
    Decoded d;
    std::ifstream in(path, std::ios::binary);
    if (!in) return d;
    d.opened = true;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return d;
    const auto* p = reinterpret_cast<const stbi_uc*>(bytes.data());
    int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(p, len, &w, &h, &n)) return d;
    int want = n == 3 ? 3 : 4;  // as Texture2D::LoadImage: RGB24 without alpha, else RGBA32
    stbi_uc* pixels = stbi_load_from_memory(p, len, &w, &h, &n, want);
    if (!pixels) return d;
    // Flipped in place: the file is top row first, textures bottom row first.
    size_t stride = static_cast<size_t>(w) * static_cast<size_t>(want);
    std::vector<uint8_t> row(stride);
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels + static_cast<size_t>(top) * stride;
        uint8_t* b = pixels + static_cast<size_t>(bottom) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    d.pixels.reset(pixels);
    d.size = stride * static_cast<size_t>(h);
    d.width = w;
    d.height = h;
    d.channels = want;
    return d;
}
}  // namespace

std::vector<std::shared_ptr<Texture2D>> LoadTexturesFromFiles(const std::vector<std::string>& paths) {
    std::vector<Decoded> decoded(paths.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < paths.size(); i = next++) decoded[i] = DecodeFile(paths[i]);
    };
    size_t workers = std::min<size_t>(paths.size(), std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    {
        std::vector<std::jthread> pool;
        for (size_t i = 1; i < workers; ++i) pool.emplace_back(work);
        work();
    }  // joined here
    std::vector<std::shared_ptr<Texture2D>> out;
    out.reserve(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        Decoded& d = decoded[i];
        if (!d.opened) {
            Debug::LogError("[Texture2D] Cannot open '" + paths[i] + "'");
            out.push_back(nullptr);
            continue;
        }
        if (!d.pixels) {
            Debug::LogError("[Texture2D] '" + paths[i] + "' is not a picture");
            out.push_back(nullptr);
            continue;
        }
        auto t = std::make_shared<Texture2D>(d.width, d.height, d.channels == 3 ? TextureFormat::RGB24 : TextureFormat::RGBA32);
        // Not uploaded here: a texture goes to the GPU at its first draw, so pictures the game loads but
        // never shows (the pages of the cars not chosen) cost no driver memory.
        t->LoadRawTextureData({d.pixels.get(), d.size});
        d.pixels.reset();  // free each decoded picture as soon as its texture holds it
        out.push_back(std::move(t));
    }
    return out;
}

}  // namespace engine
