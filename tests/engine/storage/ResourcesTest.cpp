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
        saved = Resources::root();
        Resources::Reset();
        Resources::SetRoot(dir.str());
        Resources::RegisterLoader<TextAsset>({".txt"}, [](const std::string& path, const std::string& name) {
            std::ifstream in(path);
            std::string t((std::istreambuf_iterator<char>(in)), {});
            return std::make_shared<TextAsset>(TextAsset{name, t});
        });
    }
    void TearDown() override {
        Resources::Reset();
        Resources::SetRoot(saved);
    }
    void File(const std::string& rel, const std::string& text) {
        fs::create_directories((dir.path() / rel).parent_path());
        std::ofstream(dir.path() / rel) << text;
    }
    testing_support::TempDir dir;
    std::string saved;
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
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->name, "apple");
    EXPECT_EQ(all[1]->name, "burger");
    EXPECT_EQ(all[2]->name, "pizza");
    // The same objects come back until unloaded.
    EXPECT_EQ(Resources::LoadAll<TextAsset>("Stickers/Foods")[0], all[0]);
    EXPECT_EQ(Resources::Load<TextAsset>("Stickers/Foods/pizza"), all[2]);
    Resources::UnloadAll();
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
