// Files in the data folder: names that try to leave it are refused before anything is touched; the
// operations work on names inside it; PNG files are replaced atomically.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/DataFiles.h"
#include "tests/support/TestWorld.h"

using engine::DataFileError;
using engine::DataFiles;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const DataFileError& e) {
        return e.what();
    }
    return {};
}

class DataFilesTest : public ::testing::Test {
protected:
    TempDir outside;  // holds the data folder and a file beside it that no name may reach
    fs::path rootPath = outside.path() / "data";
    DataFiles files{rootPath};
    void SetUp() override { std::ofstream(outside.path() / "secret.txt") << "keep"; }
};

TEST_F(DataFilesTest, NamesThatLeaveTheFolderAreRefusedByEveryOperation) {
    fs::create_directories(rootPath / "inner");
    fs::create_symlink(outside.path(), rootPath / "link");
    struct Case {
        std::string name;
        const char* reason;
    } cases[] = {
        {"../secret.txt", "\"..\" would leave the data folder"},
        {"inner/../../secret.txt", "\"..\" would leave the data folder"},
        {"..", "\"..\" would leave the data folder"},
        {(outside.path() / "secret.txt").string(), "an absolute path"},
        {"/etc/passwd", "an absolute path"},
        {"link/secret.txt", "leads out of the data folder through a link"},
        {"", "the name is empty"},
        {std::string("a\0b", 3), "\"a\\x00b\": the name holds a NUL"},
    };
    const std::function<void(DataFiles&, const std::string&)> ops[] = {
        [](DataFiles& f, const std::string& n) { f.WriteText(n, "x"); },
        [](DataFiles& f, const std::string& n) { f.AppendText(n, "x"); },
        [](DataFiles& f, const std::string& n) { (void)f.ReadText(n); },
        [](DataFiles& f, const std::string& n) { (void)f.Exists(n); },
        [](DataFiles& f, const std::string& n) { f.Delete(n); },
        [](DataFiles& f, const std::string& n) { f.CreateFolder(n); },
        [](DataFiles& f, const std::string& n) {
            const uint8_t px[3] = {1, 2, 3};
            f.WritePng(n, 1, 1, 3, px);
        },
    };
    for (const auto& c : cases) {
        for (size_t op = 0; op < std::size(ops); ++op) {
            SCOPED_TRACE(c.name + " / operation " + std::to_string(op));
            std::string error = ErrorOf([&] { ops[op](files, c.name); });
            EXPECT_NE(error.find("[DataFiles] Refused"), std::string::npos) << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    std::ifstream in(outside.path() / "secret.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()), 2)
        << "nothing new beside the data folder";
}

TEST_F(DataFilesTest, NamesInsideTheFolderWork) {
    files.CreateFolder("CrossPromoTexture/sub");
    EXPECT_TRUE(fs::is_directory(rootPath / "CrossPromoTexture" / "sub"));
    EXPECT_FALSE(files.Exists("CrossPromoTexture/JSON.json"));
    files.AppendText("CrossPromoTexture/JSON.json", "{\"a\":1}");
    files.AppendText("CrossPromoTexture/JSON.json", "{\"b\":2}");
    EXPECT_TRUE(files.Exists("CrossPromoTexture/JSON.json"));
    EXPECT_EQ(files.ReadText("CrossPromoTexture/JSON.json"), "{\"a\":1}{\"b\":2}");
    files.WriteText("CrossPromoTexture/JSON.json", "new");
    EXPECT_EQ(files.ReadText("CrossPromoTexture/JSON.json"), "new");
    // "." parts are names like any other.
    EXPECT_EQ(files.ReadText("./CrossPromoTexture/JSON.json"), "new");
    EXPECT_TRUE(files.Delete("CrossPromoTexture/JSON.json"));
    EXPECT_FALSE(files.Delete("CrossPromoTexture/JSON.json"));
    EXPECT_FALSE(files.Exists("CrossPromoTexture/JSON.json"));
    std::string missing = ErrorOf([&] { (void)files.ReadText("CrossPromoTexture/JSON.json"); });
    EXPECT_NE(missing.find("[DataFiles] Could not read"), std::string::npos) << missing;
    EXPECT_NE(missing.find("No such file or directory"), std::string::npos) << missing;
}

TEST_F(DataFilesTest, AnyDotDotIsRefusedEvenOneThatWouldStayInside) {
    // The check does not depend on which folders exist: "a" does not, and "a/.." is refused all the same.
    std::string e = ErrorOf([&] { files.WriteText("a/../b.txt", "x"); });
    EXPECT_NE(e.find("\"..\" would leave"), std::string::npos) << e;
    EXPECT_FALSE(fs::exists(rootPath / "b.txt"));
}

TEST_F(DataFilesTest, PngIsWrittenTopRowFirstAndReadsBack) {
    // 2 x 2, bottom row first: bottom red, green; top blue, white.
    const uint8_t px[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    files.CreateFolder("Pics");
    files.WritePng("Pics/Pic0.png", 2, 2, 3, px);
    auto bytes = files.ReadBytes("Pics/Pic0.png");
    int w = 0, h = 0, n = 0;
    stbi_uc* img = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 3);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    // The file's first row is the texture's top row: blue, white.
    EXPECT_EQ(std::vector<uint8_t>(img, img + 12), std::vector<uint8_t>({0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255, 0}));
    stbi_image_free(img);
}

TEST_F(DataFilesTest, FailedPngWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const uint8_t red[] = {255, 0, 0};
    files.WritePng("Pic0.png", 1, 1, 3, red);
    auto before = files.ReadBytes("Pic0.png");
    // Wrong pixel count: refused before any file is opened.
    const uint8_t shortPixels[] = {1, 2};
    EXPECT_NE(ErrorOf([&] { files.WritePng("Pic0.png", 1, 1, 3, shortPixels); }).find("do not match"), std::string::npos);
    // A folder where the file should go: the rename fails, the temporary goes.
    files.CreateFolder("Pic1.png");
    std::string e = ErrorOf([&] { files.WritePng("Pic1.png", 1, 1, 3, red); });
    EXPECT_NE(e.find("[DataFiles] Could not write"), std::string::npos) << e;
    EXPECT_EQ(files.ReadBytes("Pic0.png"), before);
    for (const auto& entry : fs::directory_iterator(rootPath))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(DataFilesTest, PngReplacesTheTargetByRenameNotInPlace) {
    const uint8_t red[] = {255, 0, 0};
    const uint8_t blue[] = {0, 0, 255};
    files.WritePng("Pic0.png", 1, 1, 3, red);
    struct stat first {};
    ASSERT_EQ(stat((rootPath / "Pic0.png").c_str(), &first), 0);
    // A reader holding the old file keeps reading the old picture: the new one is a new file renamed over it.
    std::ifstream reader(rootPath / "Pic0.png", std::ios::binary);
    files.WritePng("Pic0.png", 1, 1, 3, blue);
    struct stat second {};
    ASSERT_EQ(stat((rootPath / "Pic0.png").c_str(), &second), 0);
    EXPECT_NE(first.st_ino, second.st_ino);
    std::vector<uint8_t> old((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    int w, h, n;
    stbi_uc* img = stbi_load_from_memory(old.data(), static_cast<int>(old.size()), &w, &h, &n, 3);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img[0], 255);
    stbi_image_free(img);
}

}  // namespace
