#include <algorithm>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/internal/FontCache.h"
#include "engine/ui/internal/TextGenerator.h"
#include "tests/engine/ui/UiTestSupport.h"

// SDL_ttf counts its starts: the count is how many owners have it running.
extern "C" int TTF_WasInit(void);

using namespace engine;
using ui_test::RectSpec;

namespace {

class Texts : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    Text* MakeText(const std::string& s, int size, Vector2 rectSize = {1200, 400}) {
        auto* t = MakeGraphic<Text>(canvas->transform(), "text", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, rectSize});
        t->SetText(s);
        t->SetFontSize(size);
        return t;
    }
    // The bounding box of the built glyphs, in the text's local space.
    static Rect InkBounds(Text* t) {
        const VertexHelper& vh = t->GetMesh();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& v : vh.vertices()) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    Canvas* canvas = nullptr;
};

TEST_F(Texts, MeasuredSizeGrowsWithFontSize) {
    Text* t = MakeText("Doodle Drive", 20);
    float lastWidth = 0, lastHeight = 0;
    float width20 = 0;
    for (int size : {20, 40, 80}) {
        t->SetFontSize(size);
        float w = t->preferredWidth(), h = t->preferredHeight();
        SCOPED_TRACE(size);
        EXPECT_GT(w, lastWidth);
        EXPECT_GT(h, lastHeight);
        if (size == 20) width20 = w;
        // Roughly proportional (hinting rounds each glyph to whole pixels).
        EXPECT_NEAR(w / width20, size / 20.0f, 0.12f * size / 20.0f);
        EXPECT_NEAR(h, size * 1.164f, size * 0.1f);  // DejaVu's line height
        lastWidth = w;
        lastHeight = h;
    }
    // Bold is wider; an empty text takes no room.
    t->SetFontSize(40);
    float regular = t->preferredWidth();
    t->SetFontStyle(FontStyle::Bold);
    EXPECT_GT(t->preferredWidth(), regular * 1.05f);
    t->SetText("");
    EXPECT_EQ(t->preferredWidth(), 0.0f);
    EXPECT_EQ(t->GetMesh().currentVertCount(), 0);
}

TEST_F(Texts, WrapsAtSpacesToTheRectangleWidth) {
    Text* t = MakeText("one two three four five six", 60, {2000, 400});
    t->GetMesh();
    EXPECT_EQ(t->lineCount(), 1);
    float oneLine = t->preferredHeight();
    t->rectTransform()->SetSizeDelta({400, 400});
    t->GetMesh();
    EXPECT_GT(t->lineCount(), 2);
    EXPECT_NEAR(t->preferredHeight(), oneLine * t->lineCount(), 0.5f);
    EXPECT_LE(InkBounds(t).width, 400.0f);
    // Overflow never breaks.
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    t->GetMesh();
    EXPECT_EQ(t->lineCount(), 1);
    EXPECT_GT(InkBounds(t).width, 400.0f);
    // Explicit line breaks always count.
    t->SetText("a\nb\nc");
    t->GetMesh();
    EXPECT_EQ(t->lineCount(), 3);
    EXPECT_EQ(t->GetMesh().currentVertCount(), 3 * 4);
    // Truncated, only the lines that fit the height are drawn (a line is about 70 units at size 60).
    t->rectTransform()->SetSizeDelta({400, 100});
    t->SetVerticalOverflow(VerticalWrapMode::Truncate);
    EXPECT_EQ(t->GetMesh().currentVertCount(), 1 * 4);
}

TEST_F(Texts, AlignmentPlacesTheLinesInTheRectangle) {
    Text* t = MakeText("Hi", 80, {1000, 600});
    Rect r = t->rectTransform()->rect();  // (-500, -300, 1000, 600)
    struct Case {
        TextAnchor anchor;
        int h;  // 0 left, 1 centre, 2 right
        int v;  // 0 upper, 1 middle, 2 lower
    } cases[] = {{TextAnchor::UpperLeft, 0, 0},    {TextAnchor::UpperCenter, 1, 0}, {TextAnchor::UpperRight, 2, 0},
                 {TextAnchor::MiddleLeft, 0, 1},   {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
                 {TextAnchor::LowerLeft, 0, 2},    {TextAnchor::LowerCenter, 1, 2}, {TextAnchor::LowerRight, 2, 2}};
    for (const auto& c : cases) {
        t->SetAlignment(c.anchor);
        Rect ink = InkBounds(t);
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const float slack = 20;  // side bearings and the space above capitals
        float hOff = c.h == 0 ? ink.xMin() - r.xMin() : c.h == 1 ? ink.center().x - r.center().x : ink.xMax() - r.xMax();
        EXPECT_NEAR(hOff, 0, slack);
        // Vertically the capitals leave the room of accents above them and of descenders below.
        float vOff = c.v == 0 ? ink.yMax() - r.yMax() : c.v == 1 ? ink.center().y - r.center().y : ink.yMin() - r.yMin();
        EXPECT_NEAR(vOff, 0, slack + 25);
        if (c.v == 0) {
            EXPECT_LT(ink.yMax(), r.yMax());
        }
        if (c.v == 2) {
            EXPECT_GT(ink.yMin(), r.yMin());
        }
    }
}

TEST_F(Texts, GlyphsComeFromTheSharedAtlasAtScreenResolution) {
    Text* a = MakeText("Garage", 40);
    Text* b = MakeText("Garage", 40);
    EXPECT_EQ(a->mainTexture(), b->mainTexture());
    const VertexHelper& m = a->GetMesh();
    ASSERT_EQ(m.currentVertCount(), 6 * 4);
    // Every quad's uv size matches its size on screen: one atlas texel per screen pixel.
    auto* atlas = dynamic_cast<Texture2D*>(a->mainTexture());
    ASSERT_NE(atlas, nullptr);
    const float s = canvas->scaleFactor();
    for (int q = 0; q < 6; ++q) {
        const UIVertex& bl = m.vertex(q * 4), &tr = m.vertex(q * 4 + 2);
        EXPECT_NEAR((tr.position.x - bl.position.x) * s, (tr.uv0.x - bl.uv0.x) * atlas->width(), 1e-3f);
        EXPECT_NEAR((tr.position.y - bl.position.y) * s, (tr.uv0.y - bl.uv0.y) * atlas->height(), 1e-3f);
    }
    // The atlas holds the glyphs' coverage in alpha over white.
    const UIVertex& g0 = m.vertex(0);
    const UIVertex& g2 = m.vertex(2);
    float maxAlpha = 0;
    for (float u = g0.uv0.x; u < g2.uv0.x; u += 1.0f / atlas->width())
        maxAlpha = std::max(maxAlpha, atlas->GetPixelBilinear(u, (g0.uv0.y + g2.uv0.y) * 0.5f).a);
    EXPECT_GT(maxAlpha, 0.9f);
    EXPECT_EQ(atlas->GetPixel32(0, 0), Color32(255, 255, 255, 0));

    // A new scale factor builds the text again at the new pixel size.
    Screen::SetSize(2560, 1440);
    Canvas::ForceUpdateCanvases();
    const VertexHelper& big = a->GetMesh();
    const UIVertex& bbl = big.vertex(0), &btr = big.vertex(2);
    EXPECT_NEAR((btr.position.x - bbl.position.x) * 1.0f, (btr.uv0.x - bbl.uv0.x) * atlas->width(), 1e-3f);
}

TEST_F(Texts, BestFitShrinksLongTextIntoItsRectangle) {
    Text* t = MakeText("A long line of words for a small box", 100, {600, 160});
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMinSize(10);
    t->SetResizeTextMaxSize(100);
    t->GetMesh();
    EXPECT_LT(t->cachedFontSizeUsed(), 100);
    EXPECT_GE(t->cachedFontSizeUsed(), 10);
    Rect ink = InkBounds(t);
    EXPECT_LE(ink.width, 600.5f);
    EXPECT_LE(ink.height, 160.5f);
    int fitted = t->cachedFontSizeUsed();
    t->rectTransform()->SetSizeDelta({1200, 320});
    t->GetMesh();
    EXPECT_GT(t->cachedFontSizeUsed(), fitted);
}

// Fonts, their faces and the atlas belong to the world: within one world a font file is loaded once, and
// the world's end closes every face it opened and stops SDL_ttf again.
TEST(FontCacheLife, AWorldsFontsAndFacesEndWithIt) {
    const int ttfBefore = TTF_WasInit();
    int firstDefaultId = 0;
    {
        testing_support::TestWorld tw;
        auto font = Font::Default();
        ASSERT_TRUE(font);
        firstDefaultId = font->id();
        EXPECT_EQ(Font::Load(font->path()), font) << "the same file loaded twice in one world";
        ui_detail::TextSettings s;
        s.font = font.get();
        s.rect = {0, 0, 400, 100};
        ui_detail::TextLayout layout;
        for (int size : {12, 20}) {
            s.fontSize = size;
            ui_detail::TextGenerator::Generate("Doodle", s, true, layout);
            EXPECT_FALSE(layout.quads.empty());
        }
        s.bold = true;
        ui_detail::TextGenerator::Generate("Drive", s, true, layout);
        auto* cache = ui_detail::FontCache::Find();
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(cache->openFaces(), 3u) << "one face per font, style and size";
        EXPECT_EQ(TTF_WasInit(), ttfBefore + 1);
    }
    EXPECT_EQ(TTF_WasInit(), ttfBefore) << "the world ended but SDL_ttf is still started for it";
    testing_support::TestWorld next;
    EXPECT_EQ(ui_detail::FontCache::Find(), nullptr) << "nothing asked for fonts yet";
    auto again = Font::Default();
    ASSERT_TRUE(again);
    EXPECT_NE(again->id(), firstDefaultId) << "the first world's font outlived it";
    EXPECT_EQ(ui_detail::FontCache::Current().openFaces(), 0u);
}

}  // namespace
