/*
 * Builds a colouring page from a picture's outline, region and paint textures and shows a series
 * of tools on it. The builder puts up the camera, fills a page config, has the content module make
 * the page from it, and gives page, config and tool list to a director component. The director's
 * Start connects the config to the back layer and sets the layer's start callback. From then on
 * that callback moves through the tool list and passes brush and colour to the line config.
 */
#include "app/demos/PaintDemo.h"

#include <memory>
#include <string>
#include <vector>

#include "Plugins/Paint/Scripts/Configs/Page/ColoringPageConfig.h"
#include "Plugins/Paint/Scripts/Controllers/BackLayer.h"
#include "Plugins/Paint/Scripts/Tools/LineConfig.h"
#include "content/PaintBrushes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2DRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"

namespace app::demos {

using namespace engine;

namespace {

struct Tool {
    std::shared_ptr<Configs::Brush> brush;
    Color color;
};

// Sets the page up once everything has woken, and hands each new stroke the next tool.
struct PaintDemoDirector : Behaviour {
    content::PaintPage page;
    std::shared_ptr<Configs::Page::ColoringPageConfig> config;
    std::vector<Tool> tools;
    // Counts strokes and is not reset; the remainder picks the tool. With the nine tools below,
    // strokes 0 to 8 go through the list and stroke 9 gives 9 % 9 = 0, the brush again.
    size_t next = 0;

    // Reads page, config and tools, which the builder fills after AddComponent, so this work
    // cannot move to the constructor.
    void Start() override {
        page.backLayer->SetSprite(config->PaintSprite());
        page.backLayer->SetPageConfig(config);
        page.backLayer->StartSound = [this] {
            // The list must not be empty, as the remainder would divide by zero. The callback
            // holds a bare pointer to this director, which has to live as long as the callback can
            // run.
            const Tool& t = tools[next++ % tools.size()];
            page.lineConfig->SetBrush(t.brush);
            page.lineConfig->SetColor(t.color);
        };
    }
};

Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

}  // namespace

void BuildPaintDemoScene() {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(3.6f);  // 720 px of screen show 7.2 world units: one screen pixel per page pixel
    cam->SetBackgroundColor(Rgb(200, 228, 250));
    camGo->AddComponent<Physics2DRaycaster>();

    const std::string dir = "cars/racer/";
    auto config = std::make_shared<Configs::Page::ColoringPageConfig>();
    config->uniqueName = "racer";
    config->outlineTexture = Texture2D::LoadFromFile(AssetRoot::Path(dir + "outline.png"));
    config->regionTexture = Texture2D::LoadFromFile(AssetRoot::Path(dir + "regions.png"));
    config->paintSprite = Sprite::Create(Texture2D::LoadFromFile(AssetRoot::Path(dir + "paint.png")));
    config->declaredSize = {1024, 416};

    content::PaintBrushes b = content::MakePaintBrushes();
    auto* director = GameObject::Create("PaintDemo")->AddComponent<PaintDemoDirector>();
    director->config = config;
    director->page = content::MakePaintPage(config, b.brush, cam, {1, 1, 1, 1});
    // The palette's colours, one per tool.
    director->tools = {{b.brush, Rgb(255, 45, 45)},     {b.marker, Rgb(68, 64, 251)},     {b.spray, Rgb(54, 207, 51)},
                       {b.starStamp, Rgb(255, 234, 40)}, {b.heartStamp, Rgb(255, 68, 203)}, {b.footStamp, Rgb(162, 88, 255)},
                       {b.smileStamp, Rgb(72, 167, 255)}, {b.eraser, Rgb(0, 0, 0)},         {b.fill, Rgb(43, 216, 154)}};

    // Without an outline texture the page is still built, just with no lines over it. The z of -1
    // brings the outline nearer to the camera at -10.
    if (config->outlineTexture) {
        auto* outline = GameObject::Create("Outline");
        outline->transform()->SetPosition({0, 0, -1});
        auto* sr = outline->AddComponent<SpriteRenderer>();
        sr->SetSprite(Sprite::Create(config->outlineTexture));
        sr->SetSortingOrder(10);
    }
}

}  // namespace app::demos
