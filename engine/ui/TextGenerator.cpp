/*
 * Turns UTF-8 text into textured quads, on top of a cache of opened font faces and one glyph atlas
 * shared by the texts of a World. A text is decoded to code points, broken into lines and
 * measured; if pixels are wanted, each glyph is then drawn into the atlas and gets a quad with its
 * place there. Layout works in pixels of the scaled font size and divides by the scale on the way
 * out. Growing the atlas raises its version, which makes earlier quads stale, so their texts must
 * be generated again. Apply has to follow generation and come before drawing.
 */
#include "engine/ui/internal/TextGenerator.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"
#include "engine/ui/Font.h"
#include "engine/ui/internal/FontCache.h"

namespace engine {

// ---------------------------------------------------------------------------------------------- Font

namespace {
std::string AssetPath(const std::string& relative) { return AssetRoot::Path(relative); }

int g_nextFontId = 0;  // ids only: every font of the run has its own
}  // namespace

// The bytes are shared, not owned alone: an open Face holds them too and reads from them for as
// long as it lives, even after the Font is gone. Ids are not reused, so the cached faces of a dead
// font cannot be taken for those of a new one.
Font::Font(std::string path, std::vector<uint8_t> bytes)
    : path_(std::move(path)), bytes_(std::make_shared<const std::vector<uint8_t>>(std::move(bytes))), id_(++g_nextFontId) {}

std::shared_ptr<Font> Font::Load(const std::string& path) { return ui_detail::FontCache::Current().Load(path); }

std::shared_ptr<Font> Font::Default() { return ui_detail::FontCache::Current().DefaultFont(); }

}  // namespace engine

namespace engine::ui_detail {

// ---------------------------------------------------------------------------------------------- owners

void TtfFontCloser::operator()(TTF_Font* f) const { TTF_CloseFont(f); }
void RWopsCloser::operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }

namespace {
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Holds a surface locked for reading its pixels.
class SurfaceLock {
public:
    explicit SurfaceLock(SDL_Surface* s) : s_(s), locked_(SDL_LockSurface(s) == 0) {}
    ~SurfaceLock() {
        if (locked_) SDL_UnlockSurface(s_);
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
    bool locked() const { return locked_; }

private:
    SDL_Surface* s_;
    bool locked_;
};
}  // namespace

// ---------------------------------------------------------------------------------------------- the cache

FontCache::FontCache(World&) {}

FontCache::~FontCache() {
    // Done by hand because the members' own destructors run only after this body, when TTF_Quit
    // would already have shut the library down under the open fonts.
    faces_.clear();  // every TTF_Font closes, then the memory it read
    if (ttfStarted_) TTF_Quit();
}

FontCache& FontCache::Current() { return World::Current().Service<FontCache>(); }

FontCache* FontCache::Find() {
    World* w = World::CurrentOrNull();
    return w ? w->FindService<FontCache>() : nullptr;
}

// The cache holds weak pointers, so a font that nobody owns any more is read from disk again. The
// path is the key exactly as spelled. A failed read returns null and is not remembered: the next
// call tries again.
std::shared_ptr<Font> FontCache::Load(const std::string& path) {
    if (auto it = byPath_.find(path); it != byPath_.end())
        if (auto f = it->second.lock()) return f;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("[Font] Cannot read " + path);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto f = std::make_shared<Font>(path, std::move(bytes));
    byPath_[path] = f;
    return f;
}

// Unlike byPath_, this keeps the font alive for the life of the cache. If loading fails it stays
// null, and the next call tries again.
std::shared_ptr<Font> FontCache::DefaultFont() {
    if (!defaultFont_) {
        defaultFont_ = Load(AssetPath("fonts/DejaVuSans.ttf"));
        if (defaultFont_) defaultFont_->SetBoldFace(Load(AssetPath("fonts/DejaVuSans-Bold.ttf")));
    }
    return defaultFont_;
}

// Finds or opens the face for a font at one pixel size, or returns null after logging. Bold uses
// the font's own bold face if it has one, otherwise the regular face with SDL_ttf's bold style.
// For a font with id 1 at 24 pixels, bold gives the key (2, false, 24) if its bold face has id 2,
// and (1, true, 24) if it has none.
Face* FontCache::GetFace(const Font& font, bool bold, int px) {
    const Font* f = &font;
    bool synthetic = false;
    if (bold) {
        if (font.boldFace())
            f = font.boldFace().get();
        else
            synthetic = true;
    }
    auto key = std::make_tuple(f->id(), synthetic, px);
    auto it = faces_.find(key);
    if (it != faces_.end()) return &it->second;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            Debug::LogError(std::string("[Text] SDL_ttf could not start: ") + TTF_GetError());
            return nullptr;
        }
        ttfStarted_ = true;
    }
    Face face;
    face.bytes = f->sharedBytes();
    // The stream reads the bytes in place without copying them, which is why the face took its
    // share of them first.
    face.rw.reset(SDL_RWFromConstMem(face.bytes->data(), static_cast<int>(face.bytes->size())));
    // The 0 tells SDL_ttf not to close the stream: face.rw owns it. SDL_ttf loads glyphs on
    // demand, so the stream must stay open as long as the font.
    if (face.rw) face.ttf.reset(TTF_OpenFontRW(face.rw.get(), 0, px));
    if (!face.ttf) {
        Debug::LogError("[Text] Cannot open the font " + f->path() + ": " + TTF_GetError());
        return nullptr;
    }
    if (synthetic) TTF_SetFontStyle(face.ttf.get(), TTF_STYLE_BOLD);
    face.ascent = TTF_FontAscent(face.ttf.get());
    face.lineSkip = TTF_FontLineSkip(face.ttf.get());
    return &faces_.emplace(key, std::move(face)).first->second;
}

// Measures a code point once per face. If SDL_ttf fails, the advance stays 0 and that answer is
// cached as well. Rasterise later fills in the picture fields of this same entry.
Glyph& FontCache::Metrics(Face& face, uint32_t cp) {
    auto it = face.glyphs.find(cp);
    if (it != face.glyphs.end()) return it->second;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_GlyphMetrics32(face.ttf.get(), cp, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = adv;
    return face.glyphs.emplace(cp, g).first->second;
}

int FontCache::Kerning(Face& face, uint32_t prev, uint32_t cp) {
    // 0 stands for the start of a line, where there is nothing to kern against.
    if (!prev) return 0;
    return TTF_GetFontKerningSizeGlyphs32(face.ttf.get(), prev, cp);
}

// Returns the glyph with its place in the current atlas, drawing it only if this atlas version
// does not hold it yet. A blank or failed glyph keeps w and h at 0; callers skip its quad but
// still use its advance.
const Glyph& FontCache::Rasterise(Face& face, uint32_t cp) {
    Glyph& g = Metrics(face, cp);
    if (g.rasterised && g.atlasVersion == version_) return g;
    // Marked as done before drawing, so a glyph that fails is not tried again for each text, only
    // after the atlas version changes.
    g.rasterised = true;
    g.atlasVersion = version_;
    g.w = g.h = 0;
    SurfacePtr s(TTF_RenderGlyph32_Blended(face.ttf.get(), cp, SDL_Color{255, 255, 255, 255}));
    if (!s) return g;
    // alphaAt below takes the top byte of a 32-bit pixel, which is the alpha only in this format.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!s) return g;
    SurfaceLock lock(s.get());
    if (!lock.locked()) return g;
    const SDL_Surface& argb = *s;
    auto alphaAt = [&](int x, int y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb.pixels) + y * argb.pitch);
        return static_cast<uint8_t>(row[x] >> 24);
    };
    // Shrinks the picture to the box of its non-zero alpha. The bounds start inside out, so a
    // picture without any such pixel ends with x1 still below x0.
    int x0 = argb.w, y0 = argb.h, x1 = -1, y1 = -1;
    for (int y = 0; y < argb.h; ++y)
        for (int x = 0; x < argb.w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < x0) return g;  // nothing to see (a space)
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    TTF_GlyphMetrics32(face.ttf.get(), cp, &minx, &maxx, &miny, &maxy, &adv);
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // This must come before Place: for such a glyph, growing and trying again could go on without
    // end.
    if (w + 2 * kPad > kMaxAtlas || h + 2 * kPad > kMaxAtlas) return g;  // too big for any atlas
    int ax = 0, ay = 0;
    if (!Place(w, h, ax, ay)) {
        // The atlas is full: it grows (or starts afresh) and every text builds again.
        Grow();
        // Grow raised the version, so the entry no longer counts as drawn and the retry does the
        // whole work again.
        return Rasterise(face, cp);
    }
    auto data = atlas_->GetRawTextureData();
    const int size = atlasSize_;
    for (int r = 0; r < h; ++r) {
        // Rows are stored bottom up here and top down in the surface. With ay 10 and h 5, picture
        // row 0 lands in row 14 and picture row 4 in row 10.
        int row = ay + h - 1 - r;  // the picture's top row goes to the top of its place
        for (int c = 0; c < w; ++c) {
            size_t i = (static_cast<size_t>(row) * static_cast<size_t>(size) + static_cast<size_t>(ax + c)) * 4;
            // Only alpha is written; the colour stays the white that Fill put there.
            data[i + 3] = alphaAt(x0 + c, y0 + r);
        }
    }
    dirty_ = true;
    // A glyph reaching left of the pen has a negative minx, and its picture starts that far left.
    // With minx -2 and ink from column 0, the quad begins 2 pixels before the pen.
    g.offsetX = x0 + std::min(0, minx);
    // Height of the ink's top above the baseline: with an ascent of 20 and the first ink in row 6,
    // top is 14.
    g.top = face.ascent - y0;
    g.w = w;
    g.h = h;
    g.ax = ax;
    g.ay = ay;
    return g;
}

Texture2D* FontCache::atlas() {
    EnsureAtlas();
    return atlas_.get();
}

void FontCache::Apply() {
    EnsureAtlas();
    if (!dirty_) return;
    dirty_ = false;
    atlas_->Apply(false);
}

void FontCache::EnsureAtlas() {
    if (atlas_) return;
    atlas_ = std::make_shared<Texture2D>(atlasSize_, atlasSize_, TextureFormat::RGBA32);
    atlas_->SetName("GlyphAtlas");
    atlas_->Fill(Color32(255, 255, 255, 0));
    dirty_ = true;
}

// Packs glyphs left to right on shelves, each as high as its tallest glyph, with kPad between
// them. In a 256 pixel atlas with a pad of 1, a pen at 250 and a width of 10 need 261, so a new
// shelf starts. Returning false may leave the pen on a new shelf, which does no harm because Grow
// resets it.
bool FontCache::Place(int w, int h, int& x, int& y) {
    EnsureAtlas();
    if (penX_ + w + kPad > atlasSize_) {
        shelfY_ += shelfH_ + kPad;
        penX_ = kPad;
        shelfH_ = 0;
    }
    if (shelfY_ + h + kPad > atlasSize_ || w + 2 * kPad > atlasSize_) return false;
    x = penX_;
    y = shelfY_;
    penX_ += w + kPad;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

// Doubles the atlas, or only empties it once it has reached kMaxAtlas. Either way every glyph
// loses its place, and the new version is how Rasterise and the texts find out.
void FontCache::Grow() {
    EnsureAtlas();
    if (atlasSize_ < kMaxAtlas) atlasSize_ *= 2;
    atlas_->Reinitialize(atlasSize_, atlasSize_);
    atlas_->Fill(Color32(255, 255, 255, 0));
    penX_ = shelfY_ = kPad;
    shelfH_ = 0;
    ++version_;
    dirty_ = true;
}

namespace {

// Replaces malformed input with U+FFFD instead of failing. The bytes E2 82 AC start with cp 2 and
// two bytes to come, go through 0x82 and end as 0x20AC.
void DecodeUtf8(const std::string& s, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0, n = s.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c >> 5) == 0x6) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c >> 4) == 0xE) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c >> 3) == 0x1E) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // i + extra is the index of the sequence's last byte, so past this test the loop below
        // stays inside the string.
        if (i + static_cast<size_t>(extra) >= n) {  // cut short
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, since the byte that broke the sequence may start a
            // character itself: E2 41 42 gives U+FFFD, A, B.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

using Line = FontCache::Line;

// Picks the code point to draw: a space for a tab, a question mark for what the font lacks.
// Measuring and placing both go through here, so line widths match the glyphs drawn.
uint32_t Shown(Face& face, uint32_t cp) {
    if (cp == '\t') return ' ';
    return TTF_GlyphIsProvided32(face.ttf.get(), cp) ? cp : static_cast<uint32_t>('?');
}

// Breaks the code points into lines no wider than maxWidth pixels (at spaces where possible).
void BreakLines(FontCache& fc, Face& face, const std::vector<uint32_t>& cps, float maxWidth, std::vector<Line>& lines) {
    lines.clear();
    size_t i = 0, n = cps.size();
    size_t start = 0;
    while (true) {
        // pen counts spaces too, while widthNoSpace stops after the last visible glyph, so spaces
        // at the end of a line do not affect its alignment.
        int pen = 0, widthNoSpace = 0;
        uint32_t prev = 0;
        size_t lastSpace = SIZE_MAX;
        int widthAtSpace = 0;
        i = start;
        bool ended = false;
        for (; i < n; ++i) {
            uint32_t cp = cps[i];
            if (cp == '\n') {
                lines.push_back({start, i, widthNoSpace});
                start = i + 1;
                ended = true;
                break;
            }
            uint32_t shown = Shown(face, cp);
            int adv = fc.Metrics(face, shown).advance + fc.Kerning(face, prev, shown);
            // A space never causes a break. Requiring i > start gives each line at least one code
            // point, so the loop moves on even if maxWidth is 0.
            if (shown != ' ' && i > start && static_cast<float>(pen + adv) > maxWidth + 0.01f) {
                if (lastSpace != SIZE_MAX) {
                    // With advances of 10, no kerning and maxWidth 35, "ab cd" overflows at c (30
                    // + 10): the line is {0, 2, 20} and the next one starts at 3.
                    lines.push_back({start, lastSpace, widthAtSpace});
                    start = lastSpace + 1;
                    while (start < n && cps[start] == ' ') ++start;
                } else {
                    // No space to break at: the word is split before the code point that does not
                    // fit.
                    lines.push_back({start, i, widthNoSpace});
                    start = i;
                }
                ended = true;
                break;
            }
            if (shown == ' ') {
                if (lastSpace == SIZE_MAX || cps[i - 1] != ' ') widthAtSpace = widthNoSpace;
                lastSpace = i;
            }
            pen += adv;
            if (shown != ' ') widthNoSpace = pen;
            prev = shown;
        }
        if (!ended) {
            // The rest of the text is the last line. After a final newline it is empty but still
            // counts: "a\n" gives two lines.
            lines.push_back({start, n, widthNoSpace});
            break;
        }
    }
}


}  // namespace

namespace {
void GenerateOnce(const std::string& text, const TextSettings& s, bool rasterise, TextLayout& out, bool& atlasMoved);
}

// With rasterise false only the size and line count are filled in: no quads are made and the atlas
// is not touched.
void TextGenerator::Generate(const std::string& text, const TextSettings& s, bool rasterise, TextLayout& out) {
    bool moved = false;
    GenerateOnce(text, s, rasterise, out, moved);
    // The atlas grew while the text was being placed: place it all again in the new one (once: a text that
    // does not fit even the largest atlas keeps what it got).
    if (moved) GenerateOnce(text, s, rasterise, out, moved);
}

namespace {
// One pass over the text. The output is cleared first, so a missing font, empty text or a face
// that cannot be opened leaves an empty layout. The code points and lines live in buffers of the
// cache that the next call overwrites.
void GenerateOnce(const std::string& text, const TextSettings& s, bool rasterise, TextLayout& out, bool& atlasMoved) {
    atlasMoved = false;
    out.quads.clear();
    out.width = out.height = 0;
    out.lineCount = 0;
    if (!s.font || text.empty()) return;
    FontCache& fc = FontCache::Current();
    const float scale = s.scale > 0 ? s.scale : 1.0f;
    // Font size 14 at scale 1.5 opens a 21 pixel face, and the results are divided by 1.5 again.
    const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(s.fontSize) * scale)));
    Face* face = fc.GetFace(*s.font, s.bold, px);
    if (!face) return;
    DecodeUtf8(text, fc.codepoints);
    // Without wrapping the limit is so large that only newlines break lines.
    const float maxWidth = s.horizontal == WrapMode::Wrap ? s.rect.width * scale : 1e30f;
    BreakLines(fc, *face, fc.codepoints, maxWidth, fc.lines);

    const float lineHeight = static_cast<float>(face->lineSkip) * s.lineSpacing;
    int widest = 0;
    for (const Line& l : fc.lines) widest = std::max(widest, l.width);
    out.lineCount = static_cast<int>(fc.lines.size());
    out.width = static_cast<float>(widest) / scale;
    out.height = lineHeight * static_cast<float>(fc.lines.size()) / scale;
    if (!rasterise) return;

    const float rectW = s.rect.width * scale, rectH = s.rect.height * scale;
    const int a = static_cast<int>(s.alignment);
    // Relies on the alignment values counting a 3 by 3 grid row by row. Value 5 is column 2, row
    // 1: hAlign 1 (right) and vAlign 0.5 (middle).
    const float hAlign = static_cast<float>(a % 3) * 0.5f, vAlign = static_cast<float>(a / 3) * 0.5f;
    size_t shownLines = fc.lines.size();
    if (s.truncateVertically) {
        // Keeps whole lines only: a height of 50 with lines of 20 shows 2. The inner max prevents
        // a division by zero, the outer one a negative count. The line count and height set above
        // still include the lines cut here.
        size_t fit = static_cast<size_t>(std::max(0.0f, std::floor((rectH + 0.5f) / std::max(1.0f, lineHeight))));
        shownLines = std::min(shownLines, fit);
    }
    const float blockH = lineHeight * static_cast<float>(shownLines);
    const float top = std::round((rectH - blockH) * vAlign);
    const uint64_t version = fc.version();
    const float atlasSize = static_cast<float>(fc.atlasSize());
    for (size_t k = 0; k < shownLines; ++k) {
        const Line& l = fc.lines[k];
        float baseline = std::round(top + lineHeight * static_cast<float>(k)) + static_cast<float>(face->ascent);
        float pen = std::round((rectW - static_cast<float>(l.width)) * hAlign);
        uint32_t prev = 0;
        for (size_t i = l.start; i < l.end; ++i) {
            uint32_t shown = Shown(*face, fc.codepoints[i]);
            pen += static_cast<float>(fc.Kerning(*face, prev, shown));
            const Glyph& g = fc.Rasterise(*face, shown);
            // The quads made so far point at places in the old atlas, so the pass stops and
            // Generate starts over.
            if (fc.version() != version) {
                atlasMoved = true;
                return;
            }
            if (g.w > 0 && g.h > 0) {
                float x = pen + static_cast<float>(g.offsetX);
                float yTop = baseline - static_cast<float>(g.top);
                // yTop counts down from the rect's top, while the rect's y grows upwards. With
                // yMax 100, scale 2, yTop 10 and g.h 20, the quad spans 85 to 95.
                Rect r{s.rect.xMin() + x / scale, s.rect.yMax() - (yTop + static_cast<float>(g.h)) / scale,
                       static_cast<float>(g.w) / scale, static_cast<float>(g.h) / scale};
                Rect uv{static_cast<float>(g.ax) / atlasSize, static_cast<float>(g.ay) / atlasSize,
                        static_cast<float>(g.w) / atlasSize, static_cast<float>(g.h) / atlasSize};
                out.quads.push_back({r, uv});
            }
            pen += static_cast<float>(g.advance);
            prev = shown;
        }
    }
}
}  // namespace

// Binary search for the largest size that fits, which takes for granted that sizes below a fitting
// one fit too. Returns the smaller limit if nothing fits. Each size tried opens a face that stays
// in the cache.
int TextGenerator::BestFitSize(const std::string& text, TextSettings s, int minSize, int maxSize) {
    if (maxSize < minSize) std::swap(minSize, maxSize);
    TextLayout probe;
    auto fits = [&](int size) {
        s.fontSize = size;
        Generate(text, s, false, probe);
        return probe.width <= s.rect.width + 0.01f && probe.height <= s.rect.height + 0.01f;
    };
    int lo = minSize, hi = maxSize, best = minSize;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

Texture2D* TextGenerator::atlas() { return FontCache::Current().atlas(); }
uint64_t TextGenerator::atlasVersion() { return FontCache::Current().version(); }
void TextGenerator::ApplyAtlas() { FontCache::Current().Apply(); }

}  // namespace engine::ui_detail
