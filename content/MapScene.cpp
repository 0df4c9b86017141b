/*
 * Builds the map screen: one canvas with a window holding the background, the map picture, an
 * animated figure, six place buttons and Home. BuildMapScene collects the pieces in a
 * MapView::Parts and hands them to the view in one go when all of them exist, then registers the
 * installer. The places' positions are data, read from a JSON file once per build, while the other
 * offsets are constants here. A fault in that file is logged and the screen is still built.
 */
#include "content/MapScene.h"

#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Scripts/Scene/Map/MapButtonView.h"
#include "Scripts/Scene/Map/MapInstaller.h"
#include "Scripts/Scene/Map/MapView.h"
#include "engine/anim/SkeletonAtlas.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/di/SceneContext.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content {

namespace {

constexpr engine::Vector2 kReference{2560, 1440};  // the map picture's own size
constexpr float kPlaceButtonSize = 300;
// With the button's middle 150 in from the corner, a 200-unit square keeps 50 units clear of the
// top and left edges.
constexpr engine::Vector2 kHomeSize{200, 200};
constexpr engine::Vector2 kHomeCorner{150, -150};  // from the top-left corner
// The map's figure (a little car on the road between the places), in reference pixels.
constexpr engine::Vector2 kFigurePosition{-330, -40};
constexpr float kFigureScale = 0.9f;

// Takes a path under the asset root and returns null when the picture can't be loaded.
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
    auto texture = engine::Texture2D::LoadFromFile(engine::AssetRoot::Path(path));
    return texture ? engine::Sprite::Create(texture, 100.0f) : nullptr;
}

// The map picture is drawn at half its size or less on most screens: with a mip chain the sampler reads a
// level near the screen's size instead of skipping across the whole 2560x1440 picture (far cheaper under a
// software rasteriser, and without shimmer).
std::shared_ptr<engine::Sprite> LoadMipmappedSprite(const std::string& path) {
    auto picture = engine::Texture2D::LoadFromFile(engine::AssetRoot::Path(path));
    if (!picture) return nullptr;
    // A second texture of the same size and format, so the loaded picture's raw bytes fit it
    // unchanged; the last argument asks for the mip chain.
    auto texture = std::make_shared<engine::Texture2D>(picture->width(), picture->height(), picture->format(), true);
    texture->LoadRawTextureData(picture->GetRawTextureData());
    // Trilinear also blends between neighbouring mip levels, so the change from one level to the
    // next doesn't show as a step.
    texture->SetFilterMode(engine::FilterMode::Trilinear);
    texture->Apply();
    return engine::Sprite::Create(texture, 100.0f);
}

// Fills the parent: anchors on opposite corners and no extra size.
engine::RectTransform* Stretch(engine::GameObject* go) {
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

// Where the place buttons stand: assets/map/map.json, {"buttons": [{"place": "City", "x": .., "y": ..}]},
// in reference pixels from the centre. A place the file does not list stands at the centre (and is logged).
std::map<std::string, engine::Vector2> PlacePositions() {
    std::map<std::string, engine::Vector2> positions;
    const std::string path = engine::AssetRoot::Path("map/map.json");
    std::ifstream in(path);
    // One try covers opening, parsing and reading. A missing file gives the parser empty input,
    // which throws like malformed JSON does, so either case ends in the log with no positions.
    try {
        const nlohmann::json doc = nlohmann::json::parse(in);
        // at() and get() throw on a missing key or a wrong type, which ends the whole loop. If the
        // third of six entries is bad, the first two keep their places and the last three are not
        // read. When a place is listed twice, the later entry wins.
        for (const auto& b : doc.at("buttons"))
            positions[b.at("place").get<std::string>()] = {b.at("x").get<float>(), b.at("y").get<float>()};
    } catch (const std::exception& e) {
        engine::Debug::LogError("[MapScene] " + path + ": " + e.what());
    }
    return positions;
}

// The place name serves three purposes and must match in each, including case: "City" names the
// object CityButton, is the key looked up in positions, and picks the picture map/button_City.png.
MapButtonView* PlaceButton(engine::GameObject* parent, const std::string& place,
                           const std::map<std::string, engine::Vector2>& positions) {
    auto* go = parent->AddChild(place + "Button");
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({kPlaceButtonSize, kPlaceButtonSize});
    auto at = positions.find(place);
    if (at != positions.end()) {
        rect->SetAnchoredPosition(at->second);
    } else {
        // The button is still built, with its position left as it was, so the view gets a button
        // for every place even when the file is incomplete.
        engine::Debug::LogError("[MapScene] map.json places no " + place + " button");
    }
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(LoadSprite("map/button_" + place + ".png"));
    auto* button = go->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    auto* view = go->AddComponent<MapButtonView>();
    view->SetButton(button);
    return view;
}

}  // namespace

// Within the window, later children draw on top, so the background and map come first and the
// buttons after them.
void BuildMapScene() {
    auto* context = engine::GameObject::Create("SceneContext")->AddComponent<engine::di::SceneContext>();

    auto* canvasObject = engine::GameObject::Create("MapCanvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(kReference);
    canvasObject->AddComponent<engine::GraphicRaycaster>();

    auto* window = canvasObject->AddChild("MapWindow");
    Stretch(window);
    Scene::Map::MapView::Parts parts;

    parts.background = window->AddChild("Background");
    Stretch(parts.background);
    parts.background->AddComponent<engine::Image>()->SetColor(engine::Color(0.55f, 0.80f, 0.95f, 1.0f));

    parts.map = window->AddChild("Map");
    auto* mapRect = parts.map->AddComponent<engine::RectTransform>();
    // The map keeps its size in reference units and isn't stretched. The place buttons are
    // children of the window, not of the map, and line up only because both are laid out around
    // the window's centre; moving or scaling the map alone would leave the buttons behind.
    mapRect->SetSizeDelta(kReference);
    auto* mapImage = parts.map->AddComponent<engine::Image>();
    mapImage->SetSprite(LoadMipmappedSprite("map/map.png"));
    mapImage->SetRaycastTarget(false);

    // A child of the map, unlike the buttons, so its offset is measured on the picture and it
    // follows the picture if that moves.
    auto* figure = parts.map->AddChild("MapAnimation");
    auto* figureRect = figure->AddComponent<engine::RectTransform>();
    figureRect->SetAnchoredPosition(kFigurePosition);
    figureRect->SetLocalScale({kFigureScale, kFigureScale, 1});
    parts.mapAnimation = figure->AddComponent<engine::SkeletonGraphic>();
    parts.mapAnimation->SetRaycastTarget(false);
    // The skeleton data goes in before the starting animation and the native size, as both refer
    // to that figure; "idle" has to be the name of one of its animations.
    parts.mapAnimation->SetSkeletonDataAsset(engine::SkeletonDataAsset::LoadFigure("map"));
    parts.mapAnimation->SetStartingAnimation("idle", true);
    parts.mapAnimation->SetNativeSize();

    const auto positions = PlacePositions();
    parts.cityButton = PlaceButton(window, "City", positions);
    parts.jungleButton = PlaceButton(window, "Jungle", positions);
    parts.farmButton = PlaceButton(window, "Farm", positions);
    parts.desertButton = PlaceButton(window, "Desert", positions);
    parts.castleButton = PlaceButton(window, "Castle", positions);
    parts.winterButton = PlaceButton(window, "Winter", positions);

    auto* home = window->AddChild("HomeButton");
    auto* homeRect = home->AddComponent<engine::RectTransform>();
    // Pinned to the top-left corner rather than the centre, so it stays in reach on any aspect
    // ratio.
    homeRect->SetAnchors({0, 1}, {0, 1});
    homeRect->SetSizeDelta(kHomeSize);
    homeRect->SetAnchoredPosition(kHomeCorner);
    auto* homeImage = home->AddComponent<engine::Image>();
    homeImage->SetSprite(LoadSprite("ui/btn_home.png"));
    parts.homeButton = home->AddComponent<engine::Button>();
    parts.homeButton->SetTargetGraphic(homeImage);

    // The parts have to be complete here, since the view receives them in this single call.
    // Anything added to Parts must be created above this line.
    auto* view = window->AddComponent<Scene::Map::MapView>();
    view->SetParts(parts);
    context->AddMonoInstaller(window->AddComponent<Scene::Map::MapInstaller>());
}

}  // namespace content
