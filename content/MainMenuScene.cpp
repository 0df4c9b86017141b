/*
 * Builds the title screen's object tree in code and registers it with a scene context.
 * BuildMainMenuScene makes one canvas for the menu and a higher one for the windows, fills the
 * fields of MainMenuView as it creates the widgets, and ends by adding the installers. The gate
 * and settings panels are not placed directly: their prefabs go to their installers together with
 * the windows canvas's transform. The helpers in the unnamed namespace add an object, give it a
 * RectTransform and then its graphic, so the builders only supply sizes, offsets and anchors.
 */
#include "content/MainMenuScene.h"

#include "content/CrossPromoStrip.h"

#include "Packages/GateWindow/Scripts/GateController.h"
#include "Packages/GateWindow/Scripts/GateInstaller.h"
#include "Packages/GateWindow/Scripts/GateView.h"
#include "Packages/SettingsWindow/Scripts/SettingsInstaller.h"
#include "Packages/SettingsWindow/Scripts/SettingsView.h"
#include "Plugins/LocalizationSwitcher/LocalizationSwitcher.h"
#include "Scripts/Scene/MainMenu/MainMenuInstaller.h"
#include "Scripts/Scene/MainMenu/MainMenuView.h"
#include "Scripts/Services/SimpleUI/SimpleUi/SimpleUiInstaller.h"
#include "engine/anim/SkeletonAtlas.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/di/SceneContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

namespace {
// The layout space: sizes and offsets in this file are units of a 2560x1440 canvas, which the
// CanvasScaler fits to the real screen.
constexpr engine::Vector2 kReference{2560, 1440};
constexpr engine::Color kSky{0.62f, 0.84f, 0.98f, 1};
constexpr engine::Color kGrass{0.55f, 0.80f, 0.36f, 1};
constexpr engine::Color kInk{0.20f, 0.22f, 0.35f, 1};
// Higher orders draw on top: the windows canvas covers the menu, the developer panel covers both,
// and all three stay below the loading canvas at 5000.
constexpr int kMenuCanvasOrder = 0;
constexpr int kWindowCanvasOrder = 10;
constexpr int kDeveloperCanvasOrder = 900;

// Takes a file name under ui/ and returns null when the texture can't be loaded. Nothing is kept
// here, so each call goes to LoadFromFile again; to show one picture in several places, hold on to
// the returned sprite.
std::shared_ptr<engine::Sprite> Picture(const char* file) {
    auto texture = engine::Texture2D::LoadFromFile(engine::AssetRoot::Path(std::string("ui/") + file));
    return texture ? engine::Sprite::Create(texture, 100.0f) : nullptr;
}

// Puts both anchors on the same point, so the size delta is the real size and the position is an
// offset from that point of the parent, with y growing upwards. It adds the RectTransform itself,
// so call it once per object and not together with Stretch.
engine::RectTransform* Rect(engine::GameObject* go, engine::Vector2 size, engine::Vector2 position,
                            engine::Vector2 anchor = {0.5f, 0.5f}) {
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Anchors on opposite corners with a zero size delta make the rectangle exactly as large as its
// parent, whatever the screen's shape.
engine::RectTransform* Stretch(engine::GameObject* go) {
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    return rect;
}

// A null file leaves the image without a sprite, for a caller that wants a plain tinted rectangle
// (the grass), an invisible touch area (the mascot's) or a sprite set later (the music button).
engine::Image* AddImage(engine::GameObject* parent, const char* name, const char* file, engine::Vector2 size,
                        engine::Vector2 position, engine::Vector2 anchor = {0.5f, 0.5f}) {
    auto* go = parent->AddChild(name);
    Rect(go, size, position, anchor);
    auto* image = go->AddComponent<engine::Image>();
    if (file) image->SetSprite(Picture(file));
    return image;
}

// The picture is both the button's target graphic and its touch area. The button sits on the same
// object as the image, so a label is added as a child of its gameObject().
engine::Button* AddButton(engine::GameObject* parent, const char* name, const char* file, engine::Vector2 size,
                          engine::Vector2 position, engine::Vector2 anchor = {0.5f, 0.5f}) {
    auto* image = AddImage(parent, name, file, size, position, anchor);
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    return button;
}

// The label is placed at its parent's centre; a caller that wants it elsewhere moves its
// rectTransform afterwards. It takes no raycasts, so a tap on the words of a button reaches the
// button's own image.
engine::Text* AddText(engine::GameObject* parent, const char* name, const std::string& text, int size,
                      engine::Vector2 box, engine::Color color = kInk) {
    auto* go = parent->AddChild(name);
    Rect(go, box, {0, 0});
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetFontStyle(engine::FontStyle::Bold);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

// Makes a root object with what a touchable canvas needs. The raycaster is what lets the graphics
// below it receive touches, and the shared reference resolution keeps offsets on all the canvases
// in the same units.
engine::GameObject* AddCanvas(const char* name, int order) {
    auto* root = engine::GameObject::Create(name);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->SetSortingOrder(order);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(kReference);
    root->AddComponent<engine::GraphicRaycaster>();
    return root;
}

// Groups the clouds under one stretched object so that the view can hold them as a single block.
// Positions are from the screen's centre: the fourth cloud, 260 wide at x 1130, ends at 1260, just
// inside the half width of 1280.
engine::GameObject* AddClouds(engine::GameObject* parent) {
    auto* clouds = parent->AddChild("CloudBlock");
    Stretch(clouds);
    struct Puff { engine::Vector2 size, position; };
    for (Puff p : {Puff{{420, 170}, {-900, 520}}, Puff{{300, 130}, {-700, 560}}, Puff{{340, 140}, {1020, 60}},
                   Puff{{260, 110}, {1130, 120}}, Puff{{260, 110}, {-300, 600}}}) {
        // The clouds are decoration; with raycasts on they would swallow touches meant for what
        // lies beneath.
        auto* puff = AddImage(clouds, "Cloud", "panel_round.png", p.size, p.position);
        puff->SetRaycastTarget(false);
    }
    return clouds;
}

// Builds the developer panel on its own canvas and wires its widgets into a LocalizationSwitcher.
// The panel hangs from the top-left corner: 900x260 with its middle at (470, -150) leaves 20 units
// free to the left and above.
void AddLanguageOverlay() {
    auto* root = AddCanvas("LanguageOverlay", kDeveloperCanvasOrder);
    auto* panel = root->AddChild("Panel");
    Rect(panel, {900, 260}, {470, -150}, {0, 1});
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    auto* back = panel->AddComponent<engine::Image>();
    back->SetColor({0, 0, 0, 0.55f});
    auto* switcher = panel->AddComponent<LocalizationSwitcher>();
    switcher->_canvasGroup = group;
    switcher->_previousLanguageButton = AddButton(panel, "Previous", "btn_prev.png", {110, 110}, {-370, 50});
    switcher->_nextLanguageButton = AddButton(panel, "Next", "btn_next.png", {110, 110}, {370, 50});
    switcher->_currentLanguageCode = AddText(panel, "Language", "", 44, {600, 110}, engine::Color::white());
    // Lifts the language code from the centre to the arrows' row. Its 600-wide box reaches x 300
    // on either side, and the arrows, 110 wide at 370, begin at 315.
    switcher->_currentLanguageCode->rectTransform()->SetAnchoredPosition({0, 50});
    auto* clear = AddButton(panel, "ClearPrefs", "settings_link.png", {420, 84}, {-200, -70});
    AddText(clear->gameObject(), "Label", "Clear prefs", 36, {400, 84});
    switcher->_clearButton = clear;
    switcher->_fpsTxt = AddText(panel, "Fps", "FPS: 0", 40, {300, 84}, engine::Color::white());
    switcher->_fpsTxt->rectTransform()->SetAnchoredPosition({250, -70});
}
}  // namespace

// The builder fills the root it is given and stores the widgets in GateView's fields. Siblings
// added later draw over earlier ones, so the clear background comes before the panel.
engine::PrefabPtr GatePrefab() {
    return engine::MakePrefab("Gate", [](engine::GameObject& root) {
        Stretch(&root);
        auto* view = root.AddComponent<GateView>();
        auto* background = root.AddChild("Background");
        Stretch(background);
        background->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});  // takes every touch behind the panel
        view->background = background;

        auto* solver = root.AddChild("Solver");
        // Starts the panel at the controller's own closed height, so the layout and the controller
        // share one value for that position.
        Rect(solver, {1400, 900}, {0, GateController::kClosedY});
        solver->AddComponent<engine::Image>()->SetSprite(Picture("gate_panel.png"));
        view->solver = solver->transform();
        AddText(solver, "Title", "Grown-ups only", 60, {700, 110})->rectTransform()->SetAnchoredPosition({0, 356});
        view->mathText = AddText(solver, "Math", "", 120, {900, 200});
        view->mathText->rectTransform()->SetAnchoredPosition({0, 130});

        // Answer buttons: each sits on a frame image that flashes; the right one is the second.
        constexpr int kAnswers = 4;
        std::vector<engine::GameObject*> answers;
        for (int i = 0; i < kAnswers; ++i) {
            // The offsets come out as -480, -160, 160 and 480: a row centred on the panel, with 80
            // units between frames 240 wide. Changing kAnswers also means changing the start
            // offset and the indices used below.
            auto* frame = AddImage(solver, "AnswerFrame", "gate_answer.png", {240, 200},
                                   {-480.0f + 320.0f * static_cast<float>(i), -170});
            auto* button = frame->gameObject()->AddChild("Answer");
            Stretch(button);
            auto* hit = button->AddComponent<engine::Image>();
            // Fully transparent, but still a graphic, so the button has something to be touched
            // on. The visible frame is the parent and is not the button's target graphic.
            hit->SetColor({1, 1, 1, 0});
            button->AddComponent<engine::Button>()->SetTargetGraphic(hit);
            answers.push_back(button);
        }
        view->trueButton = answers[1];
        view->trueButtonText = AddText(answers[1], "Label", "", 96, {240, 200});
        // The two lists are filled in step, so the same index means the same button in both:
        // entries 0, 1 and 2 are answers 0, 2 and 3. Index 1 is left out because it is the true
        // button.
        for (int i : {0, 2, 3}) {
            view->falseButtons.push_back(answers[static_cast<size_t>(i)]);
            view->falseButtonTexts.push_back(AddText(answers[static_cast<size_t>(i)], "Label", "", 96, {240, 200}));
        }
        view->closeButton = AddButton(solver, "Close", "btn_close.png", {170, 170}, {620, 370})->gameObject();
    });
}

// Lays out the panel over a dimmed full-screen image. The dim image is added first so that it
// draws behind the panel, and it keeps its raycasts so that touches beside the panel don't reach
// the menu.
engine::PrefabPtr SettingsPrefab() {
    return engine::MakePrefab("Settings", [](engine::GameObject& root) {
        Stretch(&root);
        auto* dim = root.AddChild("Dim");
        Stretch(dim);
        dim->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});
        auto* panel = AddImage(&root, "Panel", "settings_panel.png", {1400, 900}, {0, 0})->gameObject();
        AddText(panel, "Title", "Settings", 64, {700, 110})->rectTransform()->SetAnchoredPosition({0, 356});
        auto* view = root.AddComponent<SettingsView>();
        view->_musicOn = Picture("music_on.png");
        view->_musicOff = Picture("music_off.png");
        // Created without a file because its picture is one of the two sprites the view already
        // holds; it starts with the "on" picture.
        view->_musicButton = AddButton(panel, "Music", nullptr, {260, 260}, {0, 90});
        view->_musicButton->GetComponent<engine::Image>()->SetSprite(view->_musicOn);
        view->privacyPolicyButton = AddButton(panel, "PrivacyPolicy", "settings_link.png", {560, 112}, {-310, -230});
        AddText(view->privacyPolicyButton->gameObject(), "Label", "Privacy Policy", 44, {540, 112});
        view->termsOfServiceButton = AddButton(panel, "TermsOfUse", "settings_link.png", {560, 112}, {310, -230});
        AddText(view->termsOfServiceButton->gameObject(), "Label", "Terms of Use", 44, {540, 112});
        view->closeButton = AddButton(panel, "Close", "btn_close.png", {170, 170}, {620, 370});
    });
}

// Creates everything in the current world. Order matters within a canvas, as later siblings draw
// over earlier ones: sky, clouds, grass, logo, mascot, then the buttons.
void BuildMainMenuScene() {
    auto* context = engine::GameObject::Create("SceneContext")->AddComponent<engine::di::SceneContext>();
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->SetBackgroundColor(kSky);

    auto* canvas = AddCanvas("MenuCanvas", kMenuCanvasOrder);
    auto* sky = canvas->AddChild("Sky");
    Stretch(sky);
    sky->AddComponent<engine::Image>()->SetColor(kSky);
    auto* menu = canvas->AddChild("MainMenu");
    Stretch(menu);
    auto* view = menu->AddComponent<Scene::MainMenu::MainMenuView>();
    view->cloudBlock = AddClouds(menu);
    // Anchored to the middle of the bottom edge; being 330 high, its centre at 165 puts its lower
    // side on the screen's edge.
    auto* grass = AddImage(menu, "Grass", nullptr, {2560, 330}, {0, 165}, {0.5f, 0});
    grass->SetColor(kGrass);
    grass->SetRaycastTarget(false);
    auto* logo = AddImage(menu, "Logo", "logo.png", {1120, 490}, {330, 330});
    logo->SetRaycastTarget(false);

    auto* mascot = menu->AddChild("Mascot");
    Rect(mascot, {560, 950}, {-760, -560});
    auto* figure = mascot->AddComponent<engine::SkeletonGraphic>();
    figure->SetSkeletonDataAsset(engine::SkeletonDataAsset::LoadFigure("menu"));
    figure->SetRaycastTarget(false);
    view->menuAnimation = figure;
    // The figure itself takes no raycasts; this clear rectangle over it is the touch area. It runs
    // from y -560, the height at which the mascot is placed, up to 200.
    auto* tap = AddImage(menu, "MascotTap", nullptr, {460, 760}, {-760, -180});
    tap->SetColor({1, 1, 1, 0});
    view->tapButton = tap->gameObject()->AddComponent<engine::Button>();

    view->playButton = AddButton(menu, "Play", "btn_play_big.png", {400, 400}, {330, -330});
    // Measured from the top-right corner, so it stays there on any aspect ratio; 190 wide at an
    // offset of 140 leaves a margin of 45.
    view->settingsButton = AddButton(menu, "Settings", "btn_settings.png", {190, 190}, {-140, -140}, {1, 1});

    // Where the cross-promotion strip goes (it adds its own object under this one).
    auto* promo = menu->AddChild(kCrossPromoRootName);
    Rect(promo, {1400, 230}, {430, 140}, {0.5f, 0});
    BuildCrossPromoStrip(promo->transform());

    auto* windows = AddCanvas("WindowsCanvas", kWindowCanvasOrder);
    auto* lock = windows->AddChild("Lock");
    Stretch(lock);
    view->_lockImage = lock->AddComponent<engine::Image>();
    view->_lockImage->SetColor({1, 1, 1, 0});  // invisible, takes every touch
    // Starts switched off, since an active lock would block the menu at once: its canvas lies
    // above the menu's. The view keeps the image and can reach the object through it.
    lock->SetActive(false);

    // Both window installers need the windows canvas's transform, so that canvas has to exist by
    // now. The menu's own installer is a component on the same object as its view and is therefore
    // registered as an existing component.
    context->AddInstaller<SimpleUi::SimpleUiInstaller>(SimpleUi::Signals::EWindowLayer::Local);
    context->AddInstaller<SettingsInstaller>(SettingsPrefab(), windows->transform());
    context->AddInstaller<GateInstaller>(GatePrefab(), windows->transform());
    context->AddMonoInstaller(menu->AddComponent<Scene::MainMenu::MainMenuInstaller>());

    // The flag is read once, while the scene is built, so it has to be set before this call; it is
    // false by default.
    if (engine::World::Current().Service<DeveloperMode>().on) AddLanguageOverlay();
}

}  // namespace content
