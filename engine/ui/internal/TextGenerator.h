#pragma once
// Inside the interface module: lays text out in a rectangle and gives the glyph quads and the size it takes.
// Work is in screen pixels (font size times the canvas's scale factor, rounded) so glyphs are rasterised at
// the size they are seen; results are in canvas units.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Layout.h"

namespace engine {
class Font;
class Texture2D;
}  // namespace engine

namespace engine::ui_detail {

enum class WrapMode { Wrap, Overflow };

struct TextSettings {
    const Font* font = nullptr;
    bool bold = false;
    int fontSize = 14;
    float scale = 1.0f;  // screen pixels per canvas unit
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    WrapMode horizontal = WrapMode::Wrap;
    bool truncateVertically = false;
    Rect rect;  // canvas units
};

struct GlyphQuad {
    Rect rect;  // canvas units
    Rect uv;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    float width = 0, height = 0;  // canvas units: the widest line and the height of all lines
    int lineCount = 0;
};

class TextGenerator {
public:
    // Lays out text; with rasterise the glyphs are put in the atlas and quads are filled.
    static void Generate(const std::string& text, const TextSettings& s, bool rasterise, TextLayout& out);
    // The largest font size in [minSize, maxSize] at which the text fits the rectangle (minSize if none).
    static int BestFitSize(const std::string& text, TextSettings s, int minSize, int maxSize);

    // The shared glyph atlas (white, alpha is coverage), and a number that changes whenever glyphs move in it
    // (text made before must be built again).
    static Texture2D* atlas();
    static uint64_t atlasVersion();
    // Uploads glyphs added since the last call.
    static void ApplyAtlas();
};

}  // namespace engine::ui_detail
