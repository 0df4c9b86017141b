// The map and the promotion strip as they are drawn: every place button and Home is drawn where the
// pointer finds it, and the strip's banners show their pictures. The frames go to the build's
// tests/menus-output/ for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Packages/CrossPromo/CrossPromoAdapter.h"
#include "Packages/GateWindow/Scripts/GateSignal.h"
#include "Scripts/Scene/Map/MapView.h"
#include "Scripts/Services/AnalyticsService/IAnalyticsService.h"
#include "Scripts/Services/Database/DatabaseService.h"
#include "Scripts/Services/SoundService/ISoundService.h"
#include "Source/SceneNavigator.h"
#include "content/CrossPromoStrip.h"
#include "content/MapScene.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Di.h"
#include "engine/di/SignalBusInstaller.h"
#include "engine/net/Http.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/storage/AssetRoot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Accepts every call and does nothing, so completion callbacks passed to PlaySound are never run.
// The empty string is a member because LastBackgroundMusic() returns a reference, which must stay
// valid after the call.
struct QuietSound : ISoundService {
    std::string none;
    bool IsBackgroundMuted() const override { return false; }
    const std::string& LastBackgroundMusic() const override { return none; }
    float LastBackgroundMusicVolume() const override { return 0; }
    void PlaySound(const std::string&, std::function<void()>, bool, float) override {}
    void StopSound(const std::string&) override {}
    void StopAllSounds() override {}
    void Background(const std::string&, float) override {}
    void SetBackgroundMuteState(bool) override {}
};
struct QuietAnalytics : IAnalyticsService {
    void SendReport(const std::vector<std::string>&) override {}
    void SendReport(AnalyticsEnum) override {}
    void SendContentReport(const std::vector<std::string>&) override {}
};
// Only the start-up loading is emptied; the rest of the database behaves as usual.
struct Database : Services::Database::DatabaseService {
    void Initialize() override {}
};

class MapRenderTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The container is given pointers to the fixture's members, and the installer captures
        // this. The installers are set before a test loads its scene, so the scene's objects can
        // find their services. The navigator is the real one.
        engine::di::ProjectContext::SetInstallers({engine::di::InstallerFunction([this](engine::di::DiContainer& c) {
            engine::di::SignalBusInstaller::Install(c);
            c.Bind<ISoundService>().FromInstance(&sound);
            c.Bind<IAnalyticsService>().FromInstance(&analytics);
            c.Bind<Services::Database::IDatabaseService>().FromInstance(&database);
            c.BindInterfacesAndSelfTo<Source::SceneNavigator>().AsSingle();
        })});
    }
    void TearDown() override {
        RenderTest::TearDown();
        // The installer list is global and its lambda points at this fixture, so it is emptied
        // before the fixture goes.
        engine::di::ProjectContext::SetInstallers({});
        // The strip test points this path at a temporary directory that is gone by now; the reset
        // keeps the next test from using it.
        engine::Application::SetPersistentDataPath("");
    }
    // Writes a frame for people to look at. No check depends on the file, and the directory is
    // made on first use.
    void Keep(const engine::Texture2D& frame, const std::string& name) {
        const fs::path dir = fs::path(DD_RENDER_TEST_OUTPUT);
        fs::create_directories(dir);
        engine::ScreenCapture::WritePNG(frame, (dir / name).string());
    }
    // The screen pixel under a point-anchored rectangle's centre (the canvas scales the 2560x1440 reference to
    // the 320x240 screen by the log2 blend of width and height).
    static engine::Vector2 ScreenCentre(engine::RectTransform* rect) {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre. The result is used
        // directly as a pixel position, with no camera conversion.
        engine::Vector3 corners[4];
        rect->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    QuietSound sound;
    QuietAnalytics analytics;
    Database database;
};

// The largest difference in any one colour channel, with alpha left out. (51, 51, 51) against (60,
// 100, 51) gives max(9, 49, 0) = 49. The channels are widened to int before the subtraction, so a
// negative difference does not wrap round.
int Difference(engine::Color32 a, engine::Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace

// Takes the same view twice, with the buttons and without them, and compares the pixel at each
// button's centre. A button drawn elsewhere, or not at all, leaves that pixel nearly the same in
// both frames.
TEST_F(MapRenderTest, EveryButtonIsDrawnWhereThePointerFindsIt) {
    tw->world->scenes().SetSceneList({{"Map", content::BuildMapScene}});
    tw->world->scenes().LoadSceneImmediate(0);
    MakeCamera();
    Render(2);
    auto withButtons = Capture();
    Keep(*withButtons, "map.png");
    auto* view = engine::FindObjectOfType<Scene::Map::MapView>();
    ASSERT_NE(view, nullptr);
    // Held as plain components, since only their game objects and rectangles are needed and Home
    // is not a place button.
    std::vector<engine::Component*> buttons{view->CityButton(),  view->JungleButton(), view->FarmButton(),
                                            view->DesertButton(), view->CastleButton(), view->WinterButton(),
                                            view->HomeButton()};
    std::vector<engine::Vector2> centres;
    for (auto* b : buttons) {
        // The centre is read while the button is still active. All the buttons are hidden before
        // the second capture, so one of them cannot show through where another was.
        centres.push_back(ScreenCentre(b->gameObject()->GetComponent<engine::RectTransform>()));
        b->gameObject()->SetActive(false);
    }
    Render(1);
    auto without = Capture();
    for (size_t i = 0; i < centres.size(); ++i) {
        SCOPED_TRACE(buttons[i]->gameObject()->name());
        const int x = static_cast<int>(centres[i].x), y = static_cast<int>(centres[i].y);
        // Checked before the pixels are read: a centre outside the frame has no pixel to compare,
        // and the message gives the position.
        ASSERT_TRUE(x >= 0 && y >= 0 && x < render_test::kWidth && y < render_test::kHeight) << x << "," << y;
        // A button's picture covers its centre with colours the map does not have there: far more than the
        // few steps that filtering the map picture at another scale could explain.
        EXPECT_GT(Difference(withButtons->GetPixel32(x, y), without->GetPixel32(x, y)), 24);
    }
}

TEST_F(MapRenderTest, StripShowsCachedBannersInItsWindow) {
    testing_support::TempDir data;
    // The path and the cached files are in place before the scene loads, so the strip finds them
    // when it starts.
    engine::Application::SetPersistentDataPath(data.str());
    fs::create_directories(data.path() / "CrossPromoTexture");
    const fs::path banners = fs::path(DD_SOURCE_DIR) / "assets-src" / "promo";
    std::string records;
    int n = 0;
    for (const char* name : {"banner_farm", "banner_space", "banner_sea"}) {
        fs::copy_file(banners / (std::string(name) + ".png"),
                      data.path() / "CrossPromoTexture" / ("Pic" + std::to_string(n++) + ".png"));
        // n was already raised by the copy above, so the picture's number is one behind the
        // record's: banner_farm is copied to Pic0.png and its record carries 1, banner_sea to
        // Pic2.png with 3. The records are joined with nothing between them.
        records += RawItem{name, std::string("https://doodledrive.app/apps/") + name, n, "", ""}.ToJson();
    }
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the strip reads it.
    std::ofstream(data.path() / "CrossPromoTexture" / "JSON.json") << records;

    // Filled in by the scene's build function through the reference, so it stays null until the
    // scene has loaded.
    CrossPromoAdapter* adapter = nullptr;
    tw->world->scenes().SetSceneList({{"Menu", [&adapter] {
        auto* ctx = engine::GameObject::Create("SceneContext")->AddComponent<engine::di::SceneContext>();
        ctx->AddInstaller([](engine::di::DiContainer& c) { c.DeclareSignal<GateSignal>(); });
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({2560, 1440});
        canvas->AddComponent<engine::GraphicRaycaster>();
        auto* root = canvas->AddChild("CrossPromoRoot");
        auto* rect = root->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({2400, 300});
        adapter = content::BuildCrossPromoStrip(root->transform())->GetComponent<CrossPromoAdapter>();
    }}});
    // With the network reported as unreachable before the load, the strip has only the cached
    // files to show and the test does not depend on a server.
    engine::Reachability::Of(*tw->world).Override(engine::NetworkReachability::NotReachable);
    tw->world->scenes().LoadSceneImmediate(0);
    // A background of 0.2 per channel is 0.2 * 255 = 51, the grey that the banners' pixels are
    // compared with below.
    MakeCamera(2.4f, {0.2f, 0.2f, 0.2f, 1});
    Render(3);
    auto frame = Capture();
    Keep(*frame, "crosspromo_strip.png");
    ASSERT_NE(adapter, nullptr);
    ASSERT_EQ(adapter->Data().Count(), 6);
    ASSERT_FALSE(adapter->visibleHolders().empty());
    // Inside every banner whose middle is on screen the picture's colours are drawn, not the dark camera
    // background (the list also binds banners in a margin beyond its ends, masked away).
    engine::Vector3 viewport[4];
    // Only the left edge (corner 0) and the right edge (corner 2) are used, since the strip runs
    // sideways.
    adapter->parameters().viewport->GetWorldCorners(viewport);
    int onScreen = 0;
    for (auto* holder : adapter->visibleHolders()) {
        const engine::Vector2 c = ScreenCentre(holder->rect());
        // Tests the banner's middle only: one that is partly cut off still counts as long as its
        // middle is inside the window.
        if (c.x < viewport[0].x || c.x >= viewport[2].x) continue;  // masked away
        ++onScreen;
        const engine::Color32 drawn = frame->GetPixel32(static_cast<int>(c.x), static_cast<int>(c.y));
        EXPECT_GT(Difference(drawn, {51, 51, 51, 255}), 24) << "the banner at x " << c.x << " shows its picture";
    }
    // Without this count the loop could pass by skipping every banner. 2400 / 420 is about 5.7, so
    // asking for four leaves room for gaps and for banners cut off at the ends.
    EXPECT_GE(onScreen, 4) << "a 2400-unit strip of 420-unit banners shows at least four at once";
}
