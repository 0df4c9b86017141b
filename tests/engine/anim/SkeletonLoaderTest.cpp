// The skeleton reader against damaged files: every fault is a clear error naming the place in the file,
// never a crash or a half-read figure.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/SkeletonData.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Gives the skeleton reader one faulty input after another and expects a null result together with
// a message that names the fault. Texts go through Parse and files on disk through Load. Most
// damaged texts come from Replace, which swaps one passage of a good fixture, so that each differs
// from it in a single place. Replace changes the first match only, and a passage that is not found
// is a test failure, because the unchanged text would test nothing. The good text itself is read
// at the end of the first test, and loaded from a file in the last.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    if (at == std::string::npos) ADD_FAILURE() << "fixture text not found: " << from;
    else s.replace(at, from.size(), to);
    return s;
}

TEST(SkeletonLoader, DamagedFilesGiveClearErrors) {
    const std::string good = anim_test::kTinyJson;
    struct Case {
        const char* what;
        // Owns its text, because Replace returns a temporary; the other two members point to
        // string literals.
        std::string json;
        const char* message;
    };
    // The passages searched for often include neighbouring fields, since a short one such as "x"
    // could match earlier in the text. The edits keep the JSON well formed, so the fault is met by
    // the reader's own checks: "animation not an object" sets "wave" to 3 and moves its old body
    // to "wave2", and 1e300 is valid JSON but more than a float can hold. Indices in the messages
    // start at 0, so bones[1] is "arm", the bone after the root.
    const Case cases[] = {
        {"empty", "", "[Skeleton] <text>: not valid JSON"},
        {"cut short", good.substr(0, good.size() / 2), "[Skeleton] <text>: not valid JSON"},
        {"not an object", "[1, 2]", "(top): must be an object"},
        {"no skeleton", "{}", "(top): missing \"skeleton\""},
        {"wrong format", Replace(good, "\"format\": 1", "\"format\": 2"), "skeleton.format: must be 1"},
        {"wrong scale", Replace(good, "\"pixelsPerUnit\": 100", "\"pixelsPerUnit\": 64"), "skeleton.pixelsPerUnit: must be 100"},
        {"images outside", Replace(good, "\"images\": \"images/\"", "\"images\": \"../x/\""), "skeleton.images: must be a folder inside"},
        {"root with a parent", Replace(good, "\"parent\": null", "\"parent\": \"arm\""), "bones[0].parent: the first bone is the root"},
        {"unknown parent", Replace(good, "\"parent\": \"root\"", "\"parent\": \"elbow\""), "bones[1].parent: 'elbow' is not an earlier bone"},
        {"duplicate bone", Replace(good, "{ \"name\": \"arm\", \"parent\"", "{ \"name\": \"root\", \"parent\""), "bones[1].name: 'root' is used by an earlier bone"},
        {"bad name", Replace(good, "\"name\": \"arm\", \"parent\"", "\"name\": \"a r m\", \"parent\""), "bones[1].name: 'a r m' is not a valid name"},
        {"number as text", Replace(good, "\"x\": 100, \"y\": 0, \"rotation\": 90", "\"x\": \"100\", \"y\": 0, \"rotation\": 90"), "bones[1].x: must be a number"},
        {"huge number", Replace(good, "\"x\": 100, \"y\": 0, \"rotation\": 90", "\"x\": 1e300, \"y\": 0, \"rotation\": 90"), "bones[1].x: is out of range"},
        {"slot on no bone", Replace(good, "\"bone\": \"arm\"", "\"bone\": \"leg\""), "slots[0].bone: 'leg' is not a bone"},
        {"bad colour", Replace(good, "\"color\": \"FFFFFFFF\"", "\"color\": \"FFFFFF\""), "slots[0].color: 'FFFFFF' is not a colour"},
        {"no default skin", Replace(good, "\"default\": { \"hand\"", "\"plain\": { \"hand\""), "skins: a \"default\" skin must exist"},
        {"skin of no slot", Replace(good, "\"mitten\": { \"hand\"", "\"mitten\": { \"foot\""), "skins.mitten.foot: 'foot' is not a slot"},
        {"zero width", Replace(good, "\"width\": 10, \"height\": 10", "\"width\": 0, \"height\": 10"), "skins.default.hand.fist: width and height must be positive"},
        {"setup attachment nowhere", Replace(good, "\"attachment\": \"open\"", "\"attachment\": \"claw\""), "slots[0].attachment: 'claw' is in no skin for slot 'hand'"},
        {"zero duration", Replace(good, "\"wave\": { \"duration\": 1", "\"wave\": { \"duration\": 0"), "animations.wave.duration: must be positive"},
        {"keys out of order", Replace(good, "{ \"time\": 0, \"x\": 0, \"y\": 0 }, { \"time\": 2, \"x\": 0, \"y\": 40 }", "{ \"time\": 1, \"x\": 0, \"y\": 0 }, { \"time\": 1, \"x\": 0, \"y\": 40 }"),
         "animations.lift.bones.arm.translate[1].time: must be greater than the key before it"},
        {"key past the end", Replace(good, "{ \"time\": 1, \"angle\": 90 }", "{ \"time\": 1.5, \"angle\": 90 }"), "animations.wave.bones.arm.rotate[1].time: lies outside"},
        {"empty timeline", Replace(good, "\"rotate\": [ { \"time\": 0, \"angle\": 0 }, { \"time\": 1, \"angle\": 90 } ]", "\"rotate\": []"), "animations.wave.bones.arm.rotate: must be a non-empty array"},
        {"unknown timeline", Replace(good, "\"rotate\": [", "\"shear\": ["), "animations.wave.bones.arm.shear: 'shear' is not a bone timeline"},
        {"negative scale", Replace(good, "{ \"time\": 0.5, \"x\": 2, \"y\": 1 }", "{ \"time\": 0.5, \"x\": -2, \"y\": 1 }"), "clench.bones.arm.scale[1].x: a scale must not be negative"},
        {"bad curve", Replace(good, "{ \"time\": 0, \"angle\": 0 }", "{ \"time\": 0, \"angle\": 0, \"curve\": [1.5, 0, 0.5, 1] }"), "rotate[0].curve: cx1 and cx2 must lie in 0..1"},
        {"curve word", Replace(good, "{ \"time\": 0, \"angle\": 0 }", "{ \"time\": 0, \"angle\": 0, \"curve\": \"bouncy\" }"), "'bouncy' is not a curve"},
        {"attachment key to nothing", Replace(good, "{ \"time\": 0, \"name\": \"fist\" }", "{ \"time\": 0, \"name\": \"claw\" }"), "animations.clench.slots.hand.attachment: 'claw' is in no skin for that slot"},
        {"events out of order", Replace(good, "{ \"time\": 0, \"name\": \"start\" }, { \"time\": 2, \"name\": \"top\" }", "{ \"time\": 2, \"name\": \"start\" }, { \"time\": 1, \"name\": \"top\" }"),
         "animations.lift.events[1].time: must be greater than the event before it"},
        {"event without a name", Replace(good, "{ \"time\": 0.25, \"name\": \"whoosh\" }", "{ \"time\": 0.25 }"), "animations.wave.events[0]: missing \"name\""},
        {"animation not an object", Replace(good, "\"wave\": {", "\"wave\": 3, \"wave2\": {"), "animations.wave: must be an object"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to each failure below, as the message alone may not tell which row
        // it came from.
        SCOPED_TRACE(c.what);
        // Made anew for each case, so an old message cannot pass for a new one.
        SkeletonData::LoadError error;
        auto d = SkeletonData::Parse(c.json, "", &error);
        // EXPECT and not ASSERT, so one failing row does not hide the rows after it.
        EXPECT_EQ(d, nullptr);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        // rfind with position 0 can match only at the very start, so this checks the prefix, while
        // the find above accepts its text anywhere.
        EXPECT_EQ(error.message.rfind("[Skeleton] <text>: ", 0), 0u) << error.message;
    }
    // The unchanged fixture reads, so the cases above fail for their own change only.
    SkeletonData::LoadError error;
    EXPECT_TRUE(SkeletonData::Parse(good, "", &error)) << error.message;
}

TEST(SkeletonLoader, DeepNestingAndBinaryBytesDoNotCrash) {
    SkeletonData::LoadError error;
    // 200000 brackets that are never closed. A parser that called itself once for each bracket
    // would need as many stack frames, so this must end in an error and not in a stack overflow.
    std::string deep(200000, '[');
    EXPECT_EQ(SkeletonData::Parse(deep, "", &error), nullptr);
    EXPECT_NE(error.message.find("not valid JSON"), std::string::npos);
    std::string bytes;
    // 131 is odd, so i × 131 + 7 runs through all 256 byte values before it repeats, 16 times in
    // 4096 bytes, zero bytes included. The first values are 7, 138 and 13. The sequence is fixed,
    // so a failure can be repeated.
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) & 0xff));
    EXPECT_EQ(SkeletonData::Parse(bytes, "", &error), nullptr);
    EXPECT_NE(error.message.find("not valid JSON"), std::string::npos);
}

TEST(SkeletonLoader, FilesThatAreNotThereOrTooBig) {
    // Starts with none of the files below, so "none.json" is really absent.
    testing_support::TempDir dir;
    SkeletonData::LoadError error;
    // Just the end of the path is compared, because the folder's own path is not known in advance.
    EXPECT_EQ(SkeletonData::Load((dir.path() / "none.json").string(), &error), nullptr);
    EXPECT_NE(error.message.find("none.json: no such file"), std::string::npos) << error.message;
    // A path that exists but is a folder gets the same message as a missing file.
    EXPECT_EQ(SkeletonData::Load(dir.str(), &error), nullptr);  // a folder
    EXPECT_NE(error.message.find("no such file"), std::string::npos) << error.message;
    {
        std::ofstream big(dir.path() / "big.json", std::ios::binary);
        // Seeks to 17 × 1048576 - 1 = 17825791, so the single byte written next makes a file of
        // exactly 17 MiB, one over the limit, without filling a buffer of that size. The block
        // closes the stream, so the size is final before Load looks at it.
        big.seekp((17 << 20) - 1);
        big.put(' ');
    }
    EXPECT_EQ(SkeletonData::Load((dir.path() / "big.json").string(), &error), nullptr);
    EXPECT_NE(error.message.find("larger than 16 MiB"), std::string::npos) << error.message;
    {
        // Binary mode keeps the text byte for byte, and the block again closes the file before it
        // is read.
        std::ofstream ok(dir.path() / "skeleton.json", std::ios::binary);
        ok << anim_test::kTinyJson;
    }
    auto d = SkeletonData::Load((dir.path() / "skeleton.json").string(), &error);
    // ASSERT here, because the lines below dereference d.
    ASSERT_TRUE(d) << error.message;
    EXPECT_EQ(d->folder(), dir.str());
    // The path is made of the file's folder, the fixture's "images/" folder, the picture's name
    // and ".png". No picture was written to the folder, so loading the data does not need them to
    // exist.
    EXPECT_EQ(d->ImagePath(0), (dir.path() / "images" / (d->images()[0] + ".png")).string());
}

}  // namespace
