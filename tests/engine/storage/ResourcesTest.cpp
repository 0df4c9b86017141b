/*
 * Checks how typed assets are found in a folder, cached and dropped. The fixture points Resources
 * at a temporary folder and registers a text loader; the tests write files or register factories,
 * then read them back through Load and LoadAll. Caching is tested by comparing pointers, since a
 * cached asset must come back as the same object. This state belongs to the current TestWorld, so
 * a nested world hides it and ending the world frees it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/Resources.h"
#include "tests/support/TestWorld.h"

using engine::Resources;
namespace fs = std::filesystem;

namespace {
struct TextAsset {
    std::string name, text;
};
struct OtherAsset {
    int n = 0;
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(dir.str());
        Resources::RegisterLoader<TextAsset>({".txt"}, [](const std::string& path, const std::string& name) {
            std::ifstream in(path);
            std::string t((std::istreambuf_iterator<char>(in)), {});
            return std::make_shared<TextAsset>(TextAsset{name, t});
        });
    }
    void File(const std::string& rel, const std::string& text) {
        fs::create_directories((dir.path() / rel).parent_path());
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and a load right after it sees the whole text.
        std::ofstream(dir.path() / rel) << text;
    }
    testing_support::TestWorld tw;  // the resources of this world only
    testing_support::TempDir dir;
};
}  // namespace

TEST_F(ResourcesTest, FilesAndRegisteredAssetsSortedByName) {
    File("Stickers/Foods/pizza.txt", "p");
    File("Stickers/Foods/apple.txt", "a");
    File("Stickers/Foods/notes.md", "ignored: no loader for it");
    File("Stickers/Foods/Deep/cake.txt", "sub-folders are not read");
    Resources::Register<TextAsset>("Stickers/Foods", "burger",
                                   [] { return std::make_shared<TextAsset>(TextAsset{"burger", "b"}); });
    auto all = Resources::LoadAll<TextAsset>("Stickers/Foods");
    // Two .txt files and one registered factory make 3; the .md file and the one in Deep add
    // nothing.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->name, "apple");
    EXPECT_EQ(all[1]->name, "burger");
    EXPECT_EQ(all[2]->name, "pizza");
    // The same objects come back until unloaded.
    EXPECT_EQ(Resources::LoadAll<TextAsset>("Stickers/Foods")[0], all[0]);
    EXPECT_EQ(Resources::Load<TextAsset>("Stickers/Foods/pizza"), all[2]);
    Resources::UnloadAll();
    // The vector still owns the old apple, so a newly loaded one cannot reuse its address and the
    // pointers must differ.
    EXPECT_NE(Resources::LoadAll<TextAsset>("Stickers/Foods")[0], all[0]);
}

TEST_F(ResourcesTest, TypesAreSeparateAndMissingFoldersAreEmpty) {
    File("Cars/a.txt", "x");
    Resources::Register<OtherAsset>("Cars", "z", [] { return std::make_shared<OtherAsset>(OtherAsset{3}); });
    EXPECT_EQ(Resources::LoadAll<TextAsset>("Cars").size(), 1u);
    ASSERT_EQ(Resources::LoadAll<OtherAsset>("Cars").size(), 1u);
    EXPECT_EQ(Resources::LoadAll<OtherAsset>("Cars")[0]->n, 3);
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("Nothing").empty());
    EXPECT_EQ(Resources::Load<TextAsset>("Cars/none"), nullptr);
}

TEST_F(ResourcesTest, AWorldsEndDropsItsCacheAndRegistrations) {
    File("Cars/a.txt", "x");
    Resources::Register<OtherAsset>("Cars", "z", [] { return std::make_shared<OtherAsset>(OtherAsset{3}); });
    // Held weakly, so once this statement ends nothing in the test owns the asset.
    std::weak_ptr<TextAsset> loaded = Resources::Load<TextAsset>("Cars/a");
    ASSERT_FALSE(loaded.expired());  // the cache keeps it
    {
        // A second world has resources of its own: the game's root, no loaders, no registrations.
        testing_support::TestWorld other;
        EXPECT_NE(Resources::root(), dir.str());
        EXPECT_TRUE(Resources::LoadAll<OtherAsset>("Cars").empty());
        EXPECT_EQ(Resources::Load<TextAsset>("Cars/a"), nullptr);
        // Uses the same folder and type as the first world's z, so a leak would show up there as a
        // second name.
        Resources::Register<OtherAsset>("Cars", "y", [] { return std::make_shared<OtherAsset>(OtherAsset{4}); });
    }
    // Back in the first world, nothing of the second one's is left and its own state is whole.
    EXPECT_EQ(Resources::root(), dir.str());
    ASSERT_EQ(Resources::Names<OtherAsset>("Cars"), std::vector<std::string>{"z"});
    EXPECT_EQ(Resources::Load<TextAsset>("Cars/a"), loaded.lock());
    tw.world.reset();
    EXPECT_TRUE(loaded.expired());  // the world's end freed the cached asset
}
