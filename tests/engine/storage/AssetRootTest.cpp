/*
 * Builds throw-away folder trees and checks which asset folder is chosen among the command line,
 * the environment, the folder beside the executable, the install prefix and the folder named by a
 * build-tree marker. The first five tests hand these inputs to Resolve in a Sources struct. The
 * last two go through Folder and Path, which depend on process-wide settings, so they put those
 * settings in a known state first. Paths are mostly compared in canonical form, so that links or
 * different spellings of the same folder do not matter.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/AssetRoot.h"
#include "tests/support/TestWorld.h"

using engine::AssetRoot;
namespace fs = std::filesystem;

namespace {

// A fake installation: <root>/prefix/bin is the executable's folder; the folders each case needs exist.
struct Layout {
    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order they are declared.
    testing_support::TempDir dir;
    fs::path bin = dir.path() / "prefix" / "bin";
    fs::path besideExe = bin / "assets";
    fs::path installed = dir.path() / "prefix" / "share" / "doodledrive" / "assets";
    fs::path source = dir.path() / "source" / "assets";
    fs::path fromCommandLine = dir.path() / "cli-assets";
    fs::path fromEnvironment = dir.path() / "env-assets";

    // Only the executable's folder is created. The other members are mere paths until Make is
    // called, so a candidate a test does not mention is really absent.
    Layout() { fs::create_directories(bin); }
    static void Make(const fs::path& p) { fs::create_directories(p); }
    // The marker is a text file holding the target path; the target itself need not exist. The
    // temporary stream is closed at the end of the statement, so the text is on disk before
    // Resolve looks for it.
    void MarkBuildTree(const fs::path& target) {
        std::ofstream(bin / AssetRoot::kBuildTreeMarker) << target.string() << "\n";
    }
};

// weakly_canonical also accepts a path whose end does not exist, so a wrong result shows up as a
// failed comparison rather than as an exception.
std::string Canonical(const std::string& p) { return fs::weakly_canonical(p).string(); }

// Sets or clears an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied at once, because changing the variable may invalidate the
        // pointer getenv returned. An unset variable leaves old_ empty, which the destructor tells
        // apart from one set to an empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Not a copy: the name must outlive this object.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(AssetRoot, EachSourceWinsOverEveryLaterOne) {
    // Which folders exist and which sources are given -> which folder is picked.
    enum Pick { kCli, kEnv, kBeside, kInstalled, kSource };
    struct Case {
        const char* name;
        bool cli, env, beside, installed, marker;
        Pick expected;
    };
    // Each row drops the strongest source of the row above and keeps all weaker ones, so every
    // neighbouring pair in the order is tested. In the third row, for instance, the folder beside
    // the executable wins although the install prefix and the marker are there too.
    const Case cases[] = {
        {"command line over everything", true, true, true, true, true, kCli},
        {"environment over the executable's folders", false, true, true, true, true, kEnv},
        {"beside the executable over the install prefix", false, false, true, true, true, kBeside},
        {"install prefix over the build tree", false, false, false, true, true, kInstalled},
        {"build tree only when nothing else exists", false, false, false, false, true, kSource},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l;
        AssetRoot::Sources s;
        s.executableDir = l.bin.string();
        if (c.cli) {
            Layout::Make(l.fromCommandLine);
            s.commandLine = l.fromCommandLine.string();
        }
        if (c.env) {
            Layout::Make(l.fromEnvironment);
            s.environment = l.fromEnvironment.string();
        }
        if (c.beside) Layout::Make(l.besideExe);
        if (c.installed) Layout::Make(l.installed);
        if (c.marker) {
            Layout::Make(l.source);
            l.MarkBuildTree(l.source);
        }
        const fs::path expected[] = {l.fromCommandLine, l.fromEnvironment, l.besideExe, l.installed, l.source};
        EXPECT_EQ(Canonical(AssetRoot::Resolve(s)), Canonical(expected[c.expected].string()));
    }
}

TEST(AssetRoot, ResultIsAbsoluteAndNormalEvenForARelativeChoice) {
    Layout l;
    Layout::Make(l.installed);
    AssetRoot::Sources s;
    // The installed assets lie outside bin, so reaching them from here means going up a level; the
    // checks below make sure no ".." is left in the result.
    s.executableDir = l.bin.string();
    std::string got = AssetRoot::Resolve(s);
    EXPECT_TRUE(fs::path(got).is_absolute()) << got;
    EXPECT_EQ(got.find(".."), std::string::npos) << got;

    // The current folder belongs to the whole process, so it is remembered here and restored
    // before the checks.
    fs::path cwd = fs::current_path();
    fs::current_path(l.dir.path());
    Layout::Make(l.fromCommandLine);
    AssetRoot::Sources relative;
    relative.commandLine = "cli-assets";
    std::string fromCli = AssetRoot::Resolve(relative);
    // Going back first makes the comparison stricter: a result that was still relative would now
    // be looked up in the wrong folder.
    fs::current_path(cwd);
    EXPECT_EQ(Canonical(fromCli), Canonical(l.fromCommandLine.string()));
    EXPECT_TRUE(fs::path(fromCli).is_absolute()) << fromCli;
}

TEST(AssetRoot, AWrongExplicitChoiceIsAnErrorNotSkipped) {
    // Even with installed assets at hand, a folder the user named that does not exist is refused.
    Layout l;
    Layout::Make(l.installed);
    struct Case {
        bool viaCommandLine;
        const char* message;
    };
    // Each message names the setting the user got wrong, so the two ways of giving a folder must
    // be told apart in the error.
    for (const Case& c : {Case{true, "--asset-dir "}, Case{false, "DOODLEDRIVE_ASSET_DIR="}}) {
        AssetRoot::Sources s;
        s.executableDir = l.bin.string();
        (c.viaCommandLine ? s.commandLine : s.environment) = (l.dir.path() / "missing").string();
        try {
            AssetRoot::Resolve(s);
            ADD_FAILURE() << "resolved although " << c.message << " names no folder";
        } catch (const AssetRoot::NotFound& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
            EXPECT_NE(what.find("missing"), std::string::npos) << what;
        }
    }
}

TEST(AssetRoot, NothingFoundNamesEveryPlaceTried) {
    Layout l;
    l.MarkBuildTree(l.source);  // the marker names a folder that is gone
    AssetRoot::Sources s;
    s.executableDir = l.bin.string();
    try {
        AssetRoot::Resolve(s);
        ADD_FAILURE() << "resolved with no asset folder anywhere";
    } catch (const AssetRoot::NotFound& e) {
        std::string what = e.what();
        // All three places must be listed, including the one known only from the marker's text.
        // Paths are compared in normalised form, as the message is expected to hold them.
        for (const fs::path& p : {l.besideExe, l.installed, l.source})
            EXPECT_NE(what.find(p.lexically_normal().string()), std::string::npos) << p << " not in: " << what;
    }
    // With no source given at all, the answer is still an exception rather than an empty path.
    EXPECT_THROW(AssetRoot::Resolve({}), AssetRoot::NotFound);
}

TEST(AssetRoot, AMarkerOnlyCountsBesideTheExecutable) {
    // An installed program has no marker: a marker one folder up (the build tree's root, say) is not read.
    Layout l;
    Layout::Make(l.source);
    // The folder it names does exist, so only the marker's position can be the reason for the
    // failure.
    std::ofstream(l.bin.parent_path() / AssetRoot::kBuildTreeMarker) << l.source.string() << "\n";
    AssetRoot::Sources s;
    s.executableDir = l.bin.string();
    EXPECT_THROW(AssetRoot::Resolve(s), AssetRoot::NotFound);
}

TEST(AssetRoot, ThisTestProgramFindsTheSourceTreeAssetsThroughTheBuildTree) {
    ScopedEnv env(AssetRoot::kEnvVar, nullptr);
    AssetRoot::SetCommandLine("");
    EXPECT_EQ(Canonical(AssetRoot::Folder()), Canonical(DD_ASSET_DIR));
    EXPECT_EQ(Canonical(AssetRoot::Path("fonts")), Canonical((fs::path(DD_ASSET_DIR) / "fonts").string()));
}

TEST(AssetRoot, FolderFollowsTheCommandLineAndTheEnvironment) {
    Layout l;
    Layout::Make(l.fromCommandLine);
    Layout::Make(l.fromEnvironment);
    ScopedEnv cleared(AssetRoot::kEnvVar, nullptr);
    AssetRoot::SetCommandLine("");
    // Kept as the baseline: once the overrides below are gone, the last check expects this very
    // string again, so Folder cannot hold on to an earlier answer.
    std::string built = AssetRoot::Folder();
    {
        // Ends before cleared does, so the variable goes back to unset here and to its original
        // value at the end of the test.
        ScopedEnv env(AssetRoot::kEnvVar, l.fromEnvironment.c_str());
        EXPECT_EQ(Canonical(AssetRoot::Folder()), Canonical(l.fromEnvironment.string()));
        AssetRoot::SetCommandLine(l.fromCommandLine.string());
        EXPECT_EQ(Canonical(AssetRoot::Folder()), Canonical(l.fromCommandLine.string()));
        AssetRoot::SetCommandLine("");
        EXPECT_EQ(Canonical(AssetRoot::Folder()), Canonical(l.fromEnvironment.string()));
    }
    EXPECT_EQ(AssetRoot::Folder(), built);
}
