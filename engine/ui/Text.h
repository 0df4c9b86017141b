#pragma once
// Text in a RectTransform, drawn with a TrueType font (DejaVu Sans unless set). fontSize is in canvas units;
// glyphs are rasterised at fontSize × the canvas's scale factor so they stay sharp at any screen size, and
// they live in the shared glyph atlas, so texts batch together. alignment places the lines in the rectangle
// (upper/middle/lower × left/center/right). With horizontal Wrap lines break at spaces (inside a word only
// when the word alone is too long) to fit the width; Overflow never breaks. Vertical Truncate leaves out
// lines that do not fit; Overflow (the default) draws them past the rectangle. Best fit picks the largest
// size between resizeTextMinSize and resizeTextMaxSize at which the text fits.
//
// The geometry is built again only when the text, a setting, the rectangle or the canvas's scale changes.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UIInterfaces.h"

namespace engine {

class Font;
namespace ui_detail {
struct TextSettings;
struct TextLayout;
}  // namespace ui_detail

enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic, public ILayoutElement {
public:
    Text();
    ~Text() override;

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> f);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) { Set(fontSize_, s < 1 ? 1 : s); }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { Set(fontStyle_, s); }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { Set(alignment_, a); }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) { Set(lineSpacing_, s); }
    HorizontalWrapMode horizontalOverflow() const { return horizontal_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { Set(horizontal_, m); }
    VerticalWrapMode verticalOverflow() const { return vertical_; }
    void SetVerticalOverflow(VerticalWrapMode m) { Set(vertical_, m); }
    bool resizeTextForBestFit() const { return bestFit_; }
    void SetResizeTextForBestFit(bool b) { Set(bestFit_, b); }
    int resizeTextMinSize() const { return bestFitMin_; }
    void SetResizeTextMinSize(int s) { Set(bestFitMin_, s); }
    int resizeTextMaxSize() const { return bestFitMax_; }
    void SetResizeTextMaxSize(int s) { Set(bestFitMax_, s); }

    // The size the text was last drawn at (differs from fontSize with best fit).
    int cachedFontSizeUsed() const { return usedSize_; }
    // Lines in the last build.
    int lineCount() const;

    Texture* mainTexture() const override;
    bool snapsToPixels() const override { return true; }

    // Layout sizes in canvas units: the width of the longest line without wrapping, and the height of the
    // lines wrapped to the current width.
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool MeshOutOfDate() const override;

private:
    template <class T>
    void Set(T& field, T v) {
        if (field == v) return;
        field = v;
        SetAllDirty();
        ++settingsVersion_;
    }
    ui_detail::TextSettings Settings(const Rect& rect) const;
    float CanvasScale() const;

    std::string text_;
    std::shared_ptr<Font> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
    HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical_ = VerticalWrapMode::Overflow;
    bool bestFit_ = false;
    int bestFitMin_ = 10, bestFitMax_ = 40;

    int usedSize_ = 0;
    float builtScale_ = 0;
    uint64_t builtAtlas_ = 0;
    uint64_t settingsVersion_ = 1;
    std::unique_ptr<ui_detail::TextLayout> layout_;
    // Measured sizes, kept until the text, a setting, the scale or (for the height) the width changes.
    std::unique_ptr<ui_detail::TextLayout> measure_;
    mutable uint64_t measuredWidthVersion_ = 0, measuredHeightVersion_ = 0;
    mutable float measuredWidth_ = 0, measuredHeight_ = 0, measuredHeightForWidth_ = -1, measuredScale_ = 0;
};

}  // namespace engine
