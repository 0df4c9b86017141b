// The skeleton's pose, skins and mesh, against the worked example of docs/skeleton-format.md and the game's
// own figures.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonAtlas.h"
#include "engine/anim/SkeletonMesh.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Positions are computed in floats from degrees; 1e-3 px is far below anything visible and far above float
// rounding of values near 100.
constexpr float kPx = 1e-3f;

void WritePicture(const std::filesystem::path& file, int w, int h, Color32 c) {
    Texture2D t(w, h);
    t.Fill(c);
    // A different top-left pixel shows which way up the picture lands in the atlas.
    t.SetPixel32(0, h - 1, Color32{0, 0, 255, 255});
    auto png = t.EncodeToPNG();
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

TEST(Skeleton, SetupPoseWorldMatrixIsTheWorkedExample) {
    auto data = anim_test::Tiny();
    ASSERT_TRUE(data);
    Skeleton sk(data);
    const Affine2D& arm = sk.worldTransforms()[1];
    EXPECT_NEAR(arm.a, 0, 1e-6f);
    EXPECT_NEAR(arm.b, -1, 1e-6f);
    EXPECT_NEAR(arm.c, 1, 1e-6f);
    EXPECT_NEAR(arm.d, 0, 1e-6f);
    EXPECT_NEAR(arm.tx, 100, kPx);
    EXPECT_NEAR(arm.ty, 0, kPx);
    ASSERT_TRUE(sk.GetAttachment(0));
    EXPECT_EQ(sk.GetAttachment(0)->image, "hand");
}

TEST(Skeleton, MeshCornersAndAtlasOrientation) {
    testing_support::TestWorld tw;
    testing_support::TempDir dir;
    WritePicture(dir.path() / "images" / "hand.png", 20, 10, {255, 0, 0, 255});
    WritePicture(dir.path() / "images" / "fist.png", 10, 10, {0, 255, 0, 255});
    WritePicture(dir.path() / "images" / "mitten.png", 20, 10, {255, 255, 0, 255});
    auto data = anim_test::Tiny(dir.str());
    ASSERT_TRUE(data);
    auto atlas = SkeletonAtlas::Build(*data);
    Skeleton sk(data);
    SkeletonMesh mesh;
    mesh.Build(sk, *atlas);
    ASSERT_EQ(mesh.quadCount(), 1);
    // Corners: top-left, top-right, bottom-right, bottom-left. The picture is upright: its top-left pixel
    // (0, 0) lands at (90, 55), its bottom-right corner at (110, 45).
    const auto& v = mesh.vertices();
    EXPECT_NEAR(v[0].position.x, 90, kPx);
    EXPECT_NEAR(v[0].position.y, 55, kPx);
    EXPECT_NEAR(v[2].position.x, 110, kPx);
    EXPECT_NEAR(v[2].position.y, 45, kPx);
    EXPECT_NEAR(mesh.bounds().x, 90, kPx);
    EXPECT_NEAR(mesh.bounds().height, 10, kPx);
    // The top-left corner's texture coordinate samples the picture's top-left pixel (the blue one), half a
    // texel inside.
    const Texture2D& tex = *atlas->texture();
    Vector2 tl = v[0].uv;
    Color32 px = tex.GetPixel32(static_cast<int>(tl.x * static_cast<float>(tex.width()) + 0.5f),
                                static_cast<int>(tl.y * static_cast<float>(tex.height()) - 0.5f));
    EXPECT_EQ(px, (Color32{0, 0, 255, 255}));
    Vector2 br = v[2].uv;
    px = tex.GetPixel32(static_cast<int>(br.x * static_cast<float>(tex.width()) - 0.5f),
                        static_cast<int>(br.y * static_cast<float>(tex.height()) + 0.5f));
    EXPECT_EQ(px, (Color32{255, 0, 0, 255}));
}

TEST(Skeleton, AtlasRefusesAPictureOfTheWrongSize) {
    testing_support::TestWorld tw;
    testing_support::TempDir dir;
    WritePicture(dir.path() / "images" / "hand.png", 21, 10, {255, 0, 0, 255});  // the file says 20×10
    WritePicture(dir.path() / "images" / "fist.png", 10, 10, {0, 255, 0, 255});
    auto data = anim_test::Tiny(dir.str());
    ASSERT_TRUE(data);
    auto log = std::make_shared<CaptureSink>();
    Debug::AddSink(log);
    auto atlas = SkeletonAtlas::Build(*data);
    Debug::RemoveSink(log);
    EXPECT_TRUE(log->Contains("is 21x10 pixels; figure 'tiny' draws it at 20x10"));
    EXPECT_TRUE(log->Contains("mitten.png"));  // missing altogether: the loader says so
    const auto& images = data->images();
    int hand = static_cast<int>(std::find(images.begin(), images.end(), "hand") - images.begin());
    ASSERT_LT(hand, static_cast<int>(images.size()));
    EXPECT_FALSE(atlas->region(hand).valid);
    Skeleton sk(data);
    SkeletonMesh mesh;
    mesh.Build(sk, *atlas);
    EXPECT_EQ(mesh.quadCount(), 0);  // the broken picture draws nothing rather than something stretched
}

TEST(Skeleton, SkinsLookUpTheActiveSkinThenDefault) {
    auto data = anim_test::Tiny();
    ASSERT_TRUE(data);
    Skeleton sk(data);
    EXPECT_EQ(sk.GetAttachment(0)->image, "hand");
    ASSERT_TRUE(sk.SetSkin("mitten"));
    EXPECT_EQ(sk.GetAttachment(0)->image, "mitten");
    EXPECT_NEAR(sk.GetAttachment(0)->local.x, 52, kPx);
    // "fist" is only in the default skin: the lookup falls back to it.
    ASSERT_TRUE(sk.SetAttachment("hand", "fist"));
    EXPECT_EQ(sk.GetAttachment(0)->image, "fist");
    sk.SetSlotsToSetupPose();
    EXPECT_EQ(sk.GetAttachment(0)->image, "mitten");
    sk.ClearSkin();
    EXPECT_EQ(sk.GetAttachment(0)->image, "hand");
}

TEST(Skeleton, BadSkinAndSlotNamesAreClearErrorsThatChangeNothing) {
    auto data = anim_test::Tiny();
    ASSERT_TRUE(data);
    Skeleton sk(data);
    ASSERT_TRUE(sk.SetSkin("mitten"));
    auto log = std::make_shared<CaptureSink>();
    Debug::AddSink(log);
    EXPECT_FALSE(sk.SetSkin("panda"));
    EXPECT_FALSE(sk.SetAttachment("foot", "open"));
    EXPECT_FALSE(sk.SetAttachment("hand", "glove"));
    Debug::RemoveSink(log);
    EXPECT_EQ(log->Messages(LogType::Error),
              (std::vector<std::string>{"[Skeleton] Figure 'tiny' has no skin named 'panda'",
                                        "[Skeleton] Figure 'tiny' has no slot named 'foot'",
                                        "[Skeleton] Figure 'tiny' has no attachment named 'glove' for slot 'hand'"}));
    EXPECT_EQ(sk.skin()->name, "mitten");
    EXPECT_EQ(sk.GetAttachment(0)->image, "mitten");
}

TEST(Skeleton, BezierCurves) {
    struct Case {
        Curve curve;
        float p, q, tolerance;
    };
    // The solver works to 1e-6 in s; q then moves by at most ~3 × that per unit of s, so 1e-4 holds.
    const Case cases[] = {
        {{Curve::Kind::Linear}, 0.3f, 0.3f, 1e-6f},
        {{Curve::Kind::Stepped}, 0.99f, 0.0f, 0.0f},
        // Control points on the diagonal at thirds: the Bezier is the identity.
        {{Curve::Kind::Bezier, 1.0f / 3, 1.0f / 3, 2.0f / 3, 2.0f / 3}, 0.7f, 0.7f, 1e-4f},
        // The figures' ease in-out is symmetric: half-way in time is half-way in value.
        {{Curve::Kind::Bezier, 0.42f, 0.0f, 0.58f, 1.0f}, 0.5f, 0.5f, 1e-4f},
        // Early on it lags the line: Bx(s)=0.1 at s≈0.1367, By there ≈ 0.0195.
        {{Curve::Kind::Bezier, 0.42f, 0.0f, 0.58f, 1.0f}, 0.1f, 0.0195f, 1e-3f},
        // cy past 1 overshoots: s = 0.5 gives Bx = 0.5, By = 3·0.125·2 + 3·0.125·1 + 0.125 = 1.25.
        {{Curve::Kind::Bezier, 0.5f, 2.0f, 0.5f, 1.0f}, 0.5f, 1.25f, 1e-4f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Apply(c.p), c.q, c.tolerance) << "p = " << c.p;
}

// Every figure of the game loads, its atlas holds every picture, and the animations the screens play are
// there with the lengths the figures were made with.
TEST(Skeleton, TheGameFiguresLoadWithTheirAnimations) {
    testing_support::TestWorld tw;
    struct Case {
        const char* figure;
        std::vector<std::pair<const char*, float>> animations;
        std::vector<const char*> skins;
    };
    const Case cases[] = {
        {"driver", {{"1.appear", 0.6f}, {"3.idle", 2}, {"_joy-2", 1}, {"9.Idle2", 2.5f}}, {"panda", "fox", "dog", "cat"}},
        {"menu", {{"1.hello", 1.5f}, {"3.blink", 2}, {"4.tap", 0.8f}, {"5.start", 1.5f}}, {}},
        {"map", {{"idle", 3}}, {}},
        {"figure_City", {{"idle", 2}, {"tap", 1}}, {}},
        {"figure_Jungle", {{"idle", 2.4f}, {"tap", 1}}, {}},
        {"figure_Farm", {{"idle", 3}, {"tap", 1}, {"walk", 1.2f}}, {}},
        {"figure_Desert", {{"idle", 3}, {"tap", 1}, {"walk", 1.4f}}, {}},
        {"figure_Castle", {{"idle", 2.4f}, {"tap", 1}, {"walk", 1}}, {}},
        {"figure_Winter", {{"idle", 2.4f}, {"tap", 1}, {"walk", 1}}, {}},
    };
    auto log = std::make_shared<CaptureSink>();
    Debug::AddSink(log);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        SkeletonDataAsset asset = SkeletonDataAsset::LoadFigure(c.figure);
        ASSERT_TRUE(asset);
        for (auto [name, duration] : c.animations) {
            const AnimationData* a = asset.data->FindAnimation(name);
            ASSERT_TRUE(a) << name;
            EXPECT_FLOAT_EQ(a->duration, duration) << name;
        }
        for (const char* s : c.skins) EXPECT_TRUE(asset.data->FindSkin(s)) << s;
        for (int i = 0; i < asset.atlas->regionCount(); ++i) EXPECT_TRUE(asset.atlas->region(i).valid) << asset.data->images()[static_cast<size_t>(i)];
        // The whole setup pose draws: every slot with a setup attachment gives one quad.
        Skeleton sk(asset.data);
        if (!c.skins.empty()) sk.SetSkin(c.skins.front());
        SkeletonMesh mesh;
        mesh.Build(sk, *asset.atlas);
        int shown = 0;
        for (size_t s = 0; s < asset.data->slots().size(); ++s) shown += sk.GetAttachment(static_cast<int>(s)) ? 1 : 0;
        EXPECT_EQ(mesh.quadCount(), shown);
        EXPECT_GT(shown, 5);
        // The setup box of the file covers the setup pose (a few pixels of outline may stick out).
        Rect box = asset.data->setupBox(), b = mesh.bounds();
        EXPECT_GE(b.x, box.x - 8);
        EXPECT_LE(b.xMax(), box.xMax() + 8);
        EXPECT_GE(b.y, box.y - 8);
        EXPECT_LE(b.yMax(), box.yMax() + 8);
    }
    Debug::RemoveSink(log);
    EXPECT_TRUE(log->Messages(LogType::Error).empty()) << log->Messages(LogType::Error).front();
    // A second load of a figure in the same world shares the first one's data and atlas.
    EXPECT_EQ(SkeletonDataAsset::LoadFigure("menu").data, SkeletonDataAsset::LoadFigure("menu").data);
}

TEST(Skeleton, DriverSkinsChangeEveryPicturedPartButKeepTheRig) {
    testing_support::TestWorld tw;
    SkeletonDataAsset asset = SkeletonDataAsset::LoadFigure("driver");
    ASSERT_TRUE(asset);
    Skeleton panda(asset.data), fox(asset.data);
    ASSERT_TRUE(panda.SetSkin("panda"));
    ASSERT_TRUE(fox.SetSkin("fox"));
    int differing = 0;
    for (size_t s = 0; s < asset.data->slots().size(); ++s) {
        const RegionAttachment* a = panda.GetAttachment(static_cast<int>(s));
        const RegionAttachment* b = fox.GetAttachment(static_cast<int>(s));
        ASSERT_EQ(a == nullptr, b == nullptr) << asset.data->slots()[s].name;
        if (a && a->image != b->image) ++differing;
    }
    EXPECT_GE(differing, 8);  // head, ears, body, arms... are the animal's own
    for (size_t b = 0; b < asset.data->bones().size(); ++b) EXPECT_EQ(panda.pose().bones[b], fox.pose().bones[b]);
}

}  // namespace
