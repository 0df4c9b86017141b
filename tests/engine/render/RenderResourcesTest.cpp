// Pictures in a Resources folder load as sprites and textures, and sorting layers as the project sets them.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/RenderResources.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Resources.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Writes small one-colour PNGs into a temporary folder, points Resources at it, and checks what
// the registered loaders make of them: which files count, their order, their default geometry and
// whether repeated loads share objects. The root is set and the loaders are registered before the
// first load. The sorting-layer tests separate a layer's id, which stays with its name, from its
// value, which is its place in the current list.
void WritePicture(const std::string& path, int w, int h, Color32 c) {
    Texture2D t(w, h);
    t.Fill(c);
    auto png = t.EncodeToPNG();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

TEST(RenderResources, LoadAllSpritesOfAFolder) {
    testing_support::TestWorld tw;  // resources belong to a world
    testing_support::TempDir dir;
    std::string oldRoot = Resources::root();
    std::filesystem::create_directories(dir.path() / "Wheels");
    // Written in reverse name order, so wheel_a coming first below does not simply follow from the
    // order of writing.
    WritePicture((dir.path() / "Wheels" / "wheel_b.png").string(), 40, 20, {0, 0, 255, 255});
    WritePicture((dir.path() / "Wheels" / "wheel_a.png").string(), 64, 64, {255, 0, 0, 255});
    std::ofstream((dir.path() / "Wheels" / "notes.txt").string()) << "not a picture";
    Resources::SetRoot(dir.str());
    RegisterRenderResourceLoaders();

    auto sprites = Resources::LoadAll<Sprite>("Wheels");
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0]->name(), "wheel_a");
    EXPECT_EQ(sprites[1]->name(), "wheel_b");
    const Sprite& b = *sprites[1];
    EXPECT_EQ(b.rect(), (Rect{0, 0, 40, 20}));
    EXPECT_EQ(b.pivot(), (Vector2{20, 10})) << "centre pivot";
    EXPECT_FLOAT_EQ(b.pixelsPerUnit(), 100.0f);
    // Extents are half sizes in units: 40 / 100 / 2 = 0.2 and 20 / 100 / 2 = 0.1.
    EXPECT_EQ(b.bounds().extents, (Vector3{0.2f, 0.1f, 0}));
    EXPECT_EQ(b.texture()->GetPixel32(3, 3), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(Resources::LoadAll<Sprite>("Wheels")[0], sprites[0]) << "the same objects on every call";
    EXPECT_EQ(Resources::Load<Texture2D>("Wheels/wheel_a"), sprites[0]->texture()) << "sprite and texture share the pixels";
    Resources::SetRoot(oldRoot);
}

TEST(SortingLayers, OrderedListWithStableIds) {
    testing_support::TestWorld tw;
    SortingLayer::SetLayers({"Background", "Default", "Cars", "Foreground"});
    int cars = SortingLayer::NameToID("Cars");
    EXPECT_EQ(SortingLayer::NameToID("Default"), 0);
    EXPECT_EQ(SortingLayer::GetLayerValueFromName("Background"), 0);
    // Default keeps id 0 wherever it stands; here it is second in the list, so its value is 1.
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(0), 1);
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(cars), 2);
    EXPECT_EQ(SortingLayer::IDToName(cars), "Cars");
    EXPECT_EQ(SortingLayer::NameToID("Sky"), 0) << "an unknown name reads as Default";
    // A new list keeps the ids of names it keeps, and puts Default first when it is not named.
    SortingLayer::SetLayers({"Cars", "Effects"});
    // An id can be held across a change of list, but a value cannot: Cars moves from value 2 to 1
    // here.
    EXPECT_EQ(SortingLayer::NameToID("Cars"), cars);
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(0), 0);
    EXPECT_EQ(SortingLayer::GetLayerValueFromID(cars), 1);
    EXPECT_EQ(SortingLayer::NameToID("Background"), 0) << "a layer no longer listed reads as Default";
    auto layers = SortingLayer::layers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[2].name, "Effects");
    EXPECT_EQ(layers[2].value, 2);
}

TEST(SortingLayers, EachWorldStartsWithDefaultAlone) {
    {
        // The block destroys the first world before the second is made, with its three layers
        // still set, so a list kept outside the world would show up below.
        testing_support::TestWorld first;
        SortingLayer::SetLayers({"Background", "Default", "Cars"});
        ASSERT_EQ(SortingLayer::layers().size(), 3u);
    }
    testing_support::TestWorld second;
    auto layers = SortingLayer::layers();
    ASSERT_EQ(layers.size(), 1u) << "the first world's list outlived it";
    EXPECT_EQ(layers[0].name, "Default");
    EXPECT_EQ(SortingLayer::NameToID("Cars"), 0);
}

}  // namespace
