#pragma once
// Where the game's asset folder (pictures, sounds, fonts, the Resources folders) is. This is the one place
// that decides, in this order:
//   1. the command line (`--asset-dir DIR`, handed over with SetCommandLine),
//   2. the environment variable DOODLEDRIVE_ASSET_DIR,
//   3. the folder beside the executable, `<exe dir>/assets`,
//   4. the install prefix of the executable, `<exe dir>/../share/doodledrive/assets`,
//   5. for programs run from the build tree only: the source tree's assets, named by the marker file the
//      build writes next to its executables (never installed, so an installed game never looks there).
// A folder named on the command line or in the environment must exist: a wrong one is an error, not a
// reason to quietly use another. Paths come back absolute.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetRoot {
public:
    static constexpr const char* kEnvVar = "DOODLEDRIVE_ASSET_DIR";
    // The build tree's marker: one line, the absolute path of the source tree's assets.
    static constexpr const char* kBuildTreeMarker = "doodledrive-source-assets.txt";

    // What the lookup reads; empty strings stand for "not given".
    struct Sources {
        std::string commandLine;
        std::string environment;
        std::string executableDir;
    };

    // No asset folder could be found; the message names every place that was tried.
    struct NotFound : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Picks the folder from the given sources (no caching, no process state). Throws NotFound.
    static std::string Resolve(const Sources& sources);
    // The places Resolve would look, in order (for messages and `--help`).
    static std::vector<std::string> Candidates(const Sources& sources);

    // The sources of this process: the folder given to SetCommandLine, the environment and the running
    // executable's folder.
    static Sources CurrentSources();
    // The command line's choice (empty: none). The next Folder() resolves again.
    static void SetCommandLine(std::string dir);

    // The asset folder of this process. Resolved on first use and again whenever the command line's
    // choice or the environment variable changed since. Throws NotFound.
    static std::string Folder();
    // Folder() / relative, as a string ("fonts/DejaVuSans.ttf").
    static std::string Path(std::string_view relative);
};

}  // namespace engine
