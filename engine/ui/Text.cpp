/*
 * Turns a string and its settings into glyph quads, and measures the same string for layout. Both
 * go through Settings and TextGenerator::Generate, but drawing fills layout_ and measuring fills
 * measure_, so a layout query leaves the drawn lines and lineCount alone. A changed setting marks
 * the graphic dirty and raises settingsVersion_, which the measured sizes are checked against.
 */
#include "engine/ui/Text.h"

#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/internal/TextGenerator.h"

namespace engine {

Text::Text()
    : font_(Font::Default()),
      layout_(std::make_unique<ui_detail::TextLayout>()),
      measure_(std::make_unique<ui_detail::TextLayout>()) {}
// Defined here because the header only declares TextLayout, and unique_ptr needs the complete type
// to delete it.
Text::~Text() = default;

int Text::lineCount() const { return layout_->lineCount; }

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    SetAllDirty();
    ++settingsVersion_;
}

void Text::SetFont(std::shared_ptr<Font> f) {
    if (f == font_) return;
    font_ = std::move(f);
    SetAllDirty();
    ++settingsVersion_;
}

float Text::CanvasScale() const {
    Canvas* c = canvas();
    float s = c ? c->scaleFactor() : 1.0f;
    return s > 0 ? s : 1.0f;
}

ui_detail::TextSettings Text::Settings(const Rect& rect) const {
    ui_detail::TextSettings s;
    s.font = font_.get();
    s.bold = fontStyle_ == FontStyle::Bold;
    s.fontSize = fontSize_;
    s.scale = CanvasScale();
    s.lineSpacing = lineSpacing_;
    s.alignment = alignment_;
    s.horizontal = horizontal_ == HorizontalWrapMode::Wrap ? ui_detail::WrapMode::Wrap : ui_detail::WrapMode::Overflow;
    s.truncateVertically = vertical_ == VerticalWrapMode::Truncate;
    s.rect = rect;
    return s;
}

Texture* Text::mainTexture() const { return ui_detail::TextGenerator::atlas(); }

// The quads keep uvs into the shared atlas and were generated for one scale, so a change of either
// makes them stale without any setting changing.
bool Text::MeshOutOfDate() const {
    return builtAtlas_ != ui_detail::TextGenerator::atlasVersion() || builtScale_ != CanvasScale();
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    ui_detail::TextSettings s = Settings(r);
    builtScale_ = s.scale;
    // Only the local settings take the fitted size; fontSize_ keeps the value that was set.
    if (bestFit_) s.fontSize = ui_detail::TextGenerator::BestFitSize(text_, s, bestFitMin_, bestFitMax_);
    usedSize_ = s.fontSize;
    ui_detail::TextGenerator::Generate(text_, s, true, *layout_);
    // Read after generating, so that a version change during Generate is not taken for a stale
    // mesh.
    builtAtlas_ = ui_detail::TextGenerator::atlasVersion();
    Color32 c(color());
    for (const auto& q : layout_->quads) vh.AddRect(q.rect, q.uv, c);
}

float Text::preferredWidth() const {
    float scale = CanvasScale();
    if (measuredWidthVersion_ != settingsVersion_ || measuredScale_ != scale) {
        ui_detail::TextSettings s = Settings(Rect{});
        s.horizontal = ui_detail::WrapMode::Overflow;
        ui_detail::TextGenerator::Generate(text_, s, false, *measure_);
        measuredWidth_ = measure_->width;
        measuredWidthVersion_ = settingsVersion_;
        measuredScale_ = scale;
        // measuredScale_ is shared by both sizes. Without this reset a height measured at scale 1
        // would pass as current once the width was measured at scale 2.
        measuredHeightVersion_ = 0;
    }
    return measuredWidth_;
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    float width = rt ? rt->rect().width : 0.0f;
    float scale = CanvasScale();
    if (measuredHeightVersion_ != settingsVersion_ || measuredHeightForWidth_ != width || measuredScale_ != scale) {
        ui_detail::TextSettings s = Settings(Rect{0, 0, width, 0});
        ui_detail::TextGenerator::Generate(text_, s, false, *measure_);
        measuredHeight_ = measure_->height;
        measuredHeightVersion_ = settingsVersion_;
        measuredHeightForWidth_ = width;
        if (measuredScale_ != scale) measuredWidthVersion_ = 0;
        measuredScale_ = scale;
    }
    return measuredHeight_;
}

}  // namespace engine
