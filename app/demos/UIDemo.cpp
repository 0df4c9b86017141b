#include "app/demos/UIDemo.h"

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"
#include "engine/ui/UI.h"

namespace app::demos {

using namespace engine;

namespace {

const Color kInk{0.169f, 0.129f, 0.251f, 1};  // the game's outline colour

// A picture from the game's assets, or a plain stand-in when it is missing.
std::shared_ptr<Texture2D> Picture(const std::string& relative) {
    std::string path = AssetRoot::Path(relative);
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        if (auto t = Texture2D::LoadFromFile(path)) return t;
    auto t = std::make_shared<Texture2D>(64, 64);
    t->Fill(Color32(200, 200, 200, 255));
    t->Apply();
    return t;
}

// The sprite covers the whole texture with its pivot in the middle. The border gives the margins
// that a sliced image keeps unstretched; left out, it is zero on each side.
std::shared_ptr<Sprite> SpriteOf(const std::string& relative, Vector4 border = {}) {
    auto tex = Picture(relative);
    return Sprite::Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())), {0.5f, 0.5f},
                          100.0f, border);
}

// The size is added to the span between the anchors. Where both anchors are equal it is the plain
// size; where they differ it is a difference. The title, anchored from 0 to 1 across with size {0,
// 170}, is as wide as the canvas and 170 high.
RectTransform* Rect2(Transform* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 position, Vector2 size) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// The 100 by 100 rectangle is just a start, as the panel's layout group resizes it. A positive
// height adds a layout element that asks for that height; the default of -1 adds none.
Text* Label(Transform* parent, const char* name, const std::string& s, int size, TextAnchor align, Color color = kInk,
            float height = -1) {
    auto* rt = Rect2(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(size);
    t->SetAlignment(align);
    t->SetColor(color);
    // A label should not catch pointer events meant for something beneath it.
    t->SetRaycastTarget(false);
    if (height > 0) rt->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(height);
    return t;
}

}  // namespace

void BuildUIDemoScene() {
    auto* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    // Halfway between 0 (scale by width) and 1 (scale by height), so both count equally on a
    // screen of another shape.
    root->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    // Pointer events find the buttons and toggles below through this component.
    root->AddComponent<GraphicRaycaster>();
    Transform* canvas = root->transform();

    // The loading picture fills the screen.
    auto* bg = Rect2(canvas, "Background", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<Image>();
    bg->SetSprite(SpriteOf("ui/loading_bg.png"));
    // The background covers the whole canvas and would otherwise be hit wherever no widget lies
    // above it.
    bg->SetRaycastTarget(false);

    // The title: bold white text with a dark outline.
    auto* title = Rect2(canvas, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {0, 170})->gameObject()->AddComponent<Text>();
    title->SetText("Doodle Drive");
    title->SetFontSize(120);
    title->SetFontStyle(FontStyle::Bold);
    title->SetAlignment(TextAnchor::MiddleCenter);
    auto* titleOutline = title->gameObject()->AddComponent<Outline>();
    titleOutline->SetEffectColor(kInk);
    titleOutline->SetEffectDistance({5, -5});

    // A nine-sliced panel with a column of texts in several sizes and alignments.
    auto* panelRt = Rect2(canvas, "Panel", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {80, -60}, {1100, 880});
    auto* panel = panelRt->gameObject()->AddComponent<Image>();
    // Keeps 64 pixels at each edge unstretched, so the round corners hold their shape when the
    // panel grows to 1100 by 880. The border has an effect only with the Sliced type set next.
    panel->SetSprite(SpriteOf("ui/panel_round.png", {64, 64, 64, 64}));
    panel->SetType(Image::Type::Sliced);
    auto* column = panelRt->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetPadding({70, 70, 60, 60});
    column->SetSpacing(16);
    // The six labels ask for 640 in height; five gaps of 16 and the padding of 60 above and below
    // bring that to 840 of the panel's 880. With expansion off the spare 40 stays at the bottom
    // instead of being shared out among the labels.
    column->SetChildForceExpandHeight(false);
    Label(panelRt, "Heading", "Text sizes and alignments", 60, TextAnchor::UpperLeft, kInk, 90);
    Label(panelRt, "Small", "Small text on the left", 40, TextAnchor::MiddleLeft, kInk, 70);
    Label(panelRt, "Medium", "Medium text in the middle", 52, TextAnchor::MiddleCenter, {0.302f, 0.588f, 1, 1}, 80);
    Label(panelRt, "Big", "Big on the right", 72, TextAnchor::MiddleRight, {0.949f, 0.361f, 0.329f, 1}, 100);
    Label(panelRt, "Paragraph",
          "Pick a place on the map, paint your car, put stickers and wheels on it, then drive it all the way to "
          "the finish line!",
          40, TextAnchor::UpperLeft, kInk, 190);
    auto* outlined = Label(panelRt, "Outlined", "Bold and outlined", 68, TextAnchor::MiddleCenter, {1, 0.824f, 0.247f, 1}, 110);
    outlined->SetFontStyle(FontStyle::Bold);
    auto* o = outlined->gameObject()->AddComponent<Outline>();
    o->SetEffectColor(kInk);
    o->SetEffectDistance({4, -4});

    // A row of buttons with the game's pictures; the last one is not interactable (tinted grey).
    auto* row = Rect2(canvas, "Buttons", {1, 1}, {1, 1}, {1, 1}, {-80, -230}, {1260, 190});
    auto* rowLayout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    rowLayout->SetSpacing(20);
    rowLayout->SetChildAlignment(TextAnchor::MiddleCenter);
    // With control off in both directions the buttons keep their own 160 by 160. Seven of them and
    // six gaps of 20 take 1240 of the row's 1260, so another button would not fit.
    rowLayout->SetChildControlWidth(false);
    rowLayout->SetChildControlHeight(false);
    // Each entry serves as the object's name and as the middle of the file name: "play" loads
    // ui/btn_play.png.
    const char* buttons[] = {"play", "settings", "home", "prev", "next", "ok", "close"};
    for (const char* name : buttons) {
        auto* b = Rect2(row, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {160, 160});
        b->gameObject()->AddComponent<Image>()->SetSprite(SpriteOf(std::string("ui/btn_") + name + ".png"));
        auto* button = b->gameObject()->AddComponent<Button>();
        // Converted to a string so that the text is compared and not the two pointers.
        if (std::string(name) == "close") button->SetInteractable(false);
    }

    // A toggle group of colour dots: one on at a time, its ring showing.
    auto* dots = Rect2(canvas, "Colours", {1, 1}, {1, 1}, {1, 1}, {-80, -460}, {1260, 200});
    auto* dotsLayout = dots->gameObject()->AddComponent<HorizontalLayoutGroup>();
    dotsLayout->SetSpacing(40);
    dotsLayout->SetChildAlignment(TextAnchor::MiddleCenter);
    // The dots keep their size of 150. Five of them with four gaps of 40 take 910 of the 1260,
    // centred.
    dotsLayout->SetChildControlWidth(false);
    dotsLayout->SetChildControlHeight(false);
    auto* group = dots->gameObject()->AddComponent<ToggleGroup>();
    const Color colours[] = {{0.949f, 0.361f, 0.329f, 1}, {1, 0.824f, 0.247f, 1}, {0.42f, 0.796f, 0.467f, 1},
                             {0.302f, 0.588f, 1, 1}, {0.608f, 0.365f, 0.898f, 1}};
    // One dot and one ring sprite serve all five toggles; the image colour tints each dot.
    auto dotSprite = SpriteOf("ui/palette_dot.png");
    auto ringSprite = SpriteOf("ui/palette_ring.png");
    int index = 0;
    for (Color c : colours) {
        auto* d = Rect2(dots, "Dot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 150});
        auto* img = d->gameObject()->AddComponent<Image>();
        img->SetSprite(dotSprite);
        img->SetColor(c);
        // The ring is 50 larger than its dot and so reaches 25 past it on each side, within the
        // gap of 40 to the next dot.
        auto* ring = Rect2(d, "Ring", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200})->gameObject()->AddComponent<Image>();
        ring->SetSprite(ringSprite);
        ring->SetRaycastTarget(false);
        auto* toggle = d->gameObject()->AddComponent<Toggle>();
        // The toggle shows its graphic while it is on, so the ring marks the chosen colour.
        toggle->SetGraphic(ring);
        // The third dot, green, starts on. States are set before joining the group, so the group
        // receives a single active toggle.
        toggle->SetIsOn(index == 2);
        toggle->SetGroup(group);
        ++index;
    }

    // The logo as a raw image, and a strip of tools seen through a clipping viewport.
    auto* logoRt = Rect2(canvas, "Logo", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-740, -150}, {600, 262});
    auto* logo = logoRt->gameObject()->AddComponent<RawImage>();
    logo->SetTexture(Picture("ui/logo.png"));
    auto* viewport = Rect2(canvas, "Viewport", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-80, -150}, {600, 260});
    viewport->gameObject()->AddComponent<Image>()->SetColor({1, 1, 1, 0.55f});
    viewport->gameObject()->AddComponent<RectMask2D>();
    // Starts 90 left of the viewport to show the clipping. Five tools of 210 with gaps of 10 begin
    // at -90, 130, 350, 570 and 790. In a viewport 600 wide the first is cut on the left, the next
    // two are whole, 30 units of the fourth show and the fifth is hidden.
    auto* strip = Rect2(viewport, "Strip", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {-90, 0}, {1100, 240});
    auto* stripLayout = strip->gameObject()->AddComponent<HorizontalLayoutGroup>();
    stripLayout->SetSpacing(10);
    stripLayout->SetChildControlWidth(false);
    stripLayout->SetChildControlHeight(false);
    stripLayout->SetChildAlignment(TextAnchor::MiddleLeft);
    for (const char* tool : {"sponge", "brush", "marker", "spray", "star"}) {
        auto* t = Rect2(strip, tool, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {210, 210});
        t->gameObject()->AddComponent<Image>()->SetSprite(SpriteOf(std::string("ui/tool_") + tool + ".png"));
    }

    // A loading bar: the fill is a horizontally filled image over the back, the car rides its end.
    auto* barRt = Rect2(canvas, "LoadingBar", {1, 0}, {1, 0}, {1, 0}, {-110, 150}, {1200, 80});
    auto* back = barRt->gameObject()->AddComponent<Image>();
    back->SetSprite(SpriteOf("ui/loading_bar_back.png"));
    // Drives both the fill and the car. The loading text below spells out its 65% by hand and has
    // to be changed along with it.
    const float progress = 0.65f;
    // Stretched over the whole bar; the fill amount, not the rectangle's width, decides how much
    // of it is drawn.
    auto* fill = Rect2(barRt, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<Image>();
    fill->SetSprite(SpriteOf("ui/loading_bar_fill.png"));
    fill->SetType(Image::Type::Filled);
    fill->SetFillMethod(Image::FillMethod::Horizontal);
    fill->SetFillAmount(progress);
    // Both anchors sit at the progress, so the car is centred on the end of the fill: 0.65 of 1200
    // is 780 from the left. The pivot height of 0.2 leaves 30 of its 150 below the bar's middle
    // line and 120 above.
    auto* car = Rect2(barRt, "Car", {progress, 0.5f}, {progress, 0.5f}, {0.5f, 0.2f}, {0, 0}, {220, 150});
    car->gameObject()->AddComponent<Image>()->SetSprite(SpriteOf("ui/loading_car.png"));
    // The bar ends at 150 + 80 = 230 from the bottom edge, so the text at 250 clears it by 20.
    auto* loading = Rect2(canvas, "LoadingText", {1, 0}, {1, 0}, {1, 0}, {-110, 250}, {1200, 80})->gameObject()->AddComponent<Text>();
    loading->SetText("Loading... 65%");
    loading->SetFontSize(56);
    loading->SetFontStyle(FontStyle::Bold);
    loading->SetAlignment(TextAnchor::LowerLeft);
    loading->SetColor({1, 1, 1, 1});
    loading->gameObject()->AddComponent<Shadow>()->SetEffectDistance({3, -3});
}

}  // namespace app::demos
