#pragma once
// Inside the interface module: the world's fonts and glyphs. Fonts loaded by path (kept while someone holds
// them), the default font, the SDL_ttf faces opened per font, style and pixel size, and the one glyph atlas
// every text shares. Every face owns what it opened (the TTF_Font, the memory stream it reads, the font's
// bytes), so the world's end closes them all and stops SDL_ttf.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_RWops;

namespace engine {
class Font;
class Texture2D;
}  // namespace engine

namespace engine::ui_detail {

struct TtfFontCloser {
    void operator()(TTF_Font* f) const;
};
struct RWopsCloser {
    void operator()(SDL_RWops* rw) const;
};

struct Glyph {
    int advance = 0;
    bool rasterised = false;
    uint64_t atlasVersion = 0;
    int offsetX = 0, top = 0, w = 0, h = 0;  // ink box from the pen position; top is above the baseline
    int ax = 0, ay = 0;                      // in the atlas (bottom-left, rows from the bottom)
};

struct Face {
    // Declared in the order they are needed: destroyed the other way round (the font closes before the
    // stream it reads, the stream before the bytes under it).
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    std::unique_ptr<SDL_RWops, RWopsCloser> rw;
    std::unique_ptr<TTF_Font, TtfFontCloser> ttf;
    int ascent = 0, lineSkip = 0;
    std::unordered_map<uint32_t, Glyph> glyphs;
};

class FontCache final : public WorldService {
public:
    explicit FontCache(World& world);
    ~FontCache() override;
    static FontCache& Current();
    // The current world's, if it was made; null otherwise.
    static FontCache* Find();

    std::shared_ptr<Font> Load(const std::string& path);
    std::shared_ptr<Font> DefaultFont();

    // The face for a font at a pixel size (bold: its bold face, else a synthetic bold); null when it cannot
    // be opened.
    Face* GetFace(const Font& font, bool bold, int px);
    Glyph& Metrics(Face& face, uint32_t cp);
    int Kerning(Face& face, uint32_t prev, uint32_t cp);
    // Puts the glyph's picture in the atlas (once per atlas version).
    const Glyph& Rasterise(Face& face, uint32_t cp);

    Texture2D* atlas();
    uint64_t version() const { return version_; }
    int atlasSize() const { return atlasSize_; }
    void Apply();
    size_t openFaces() const { return faces_.size(); }

    // Scratch of the layout, kept between texts.
    std::vector<uint32_t> codepoints;
    struct Line {
        size_t start, end;  // code points [start, end)
        int width;          // pixels, trailing spaces left out
    };
    std::vector<Line> lines;

private:
    static constexpr int kPad = 1;
    static constexpr int kMaxAtlas = 4096;
    void EnsureAtlas();
    bool Place(int w, int h, int& x, int& y);
    void Grow();

    std::map<std::string, std::weak_ptr<Font>> byPath_;
    std::shared_ptr<Font> defaultFont_;
    std::map<std::tuple<int, bool, int>, Face> faces_;
    std::shared_ptr<Texture2D> atlas_;
    int atlasSize_ = 1024;
    int penX_ = kPad, shelfY_ = kPad, shelfH_ = 0;
    uint64_t version_ = 1;
    bool dirty_ = false;
    bool ttfStarted_ = false;
};

}  // namespace engine::ui_detail
