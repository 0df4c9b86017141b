/*
 * Turns the command-line words into an Options value, or throws UsageError at the first word it
 * cannot accept. One pass runs from left to right: flags set a bool, the other options consume the
 * word or words after them, and numbers go through one shared check. Options that are absent keep
 * the header's defaults, and a repeated option overwrites its earlier value. The help text is a
 * separate literal kept by hand.
 */
#include "app/Options.h"

#include <charconv>

namespace app {

namespace {
template <class T>
T Number(const std::string& flag, const std::string& text, T min) {
    T v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed, so "12x", " 12", "+12" and "" all fail, as does a number
    // too large for T. For an unsigned T a minus sign fails too instead of wrapping round.
    if (ec != std::errc() || p != text.data() + text.size() || v < min)
        throw UsageError(flag + " needs a whole number" + (min > 0 ? " above 0" : "") + ", not '" + text + "'");
    return v;
}
}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own ++i then steps past it, while a still names
        // the option. The next word is taken whatever it looks like: "--demo --headless" sets demo
        // to "--headless".
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            o.frames = Number<int>(a, value(), 1);
        } else if (a == "--data-dir") {
            o.dataDir = value();
            // An empty string in Options stands for an option that was not given, so an explicit
            // empty value is refused, here and for the other text options.
            if (o.dataDir.empty()) throw UsageError("--data-dir needs a folder");
        } else if (a == "--developer") {
            o.developer = true;
        } else if (a == "--asset-dir") {
            o.assetDir = value();
            if (o.assetDir.empty()) throw UsageError("--asset-dir needs a folder");
        } else if (a == "--seed") {
            // The field is optional because 0 is a valid seed and must differ from no seed.
            o.seed = Number<uint32_t>(a, value(), 0);
        } else if (a == "--size") {
            const std::string& v = value();
            // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves
            // "720x2" for the height, which Number refuses.
            auto x = v.find('x');
            if (x == std::string::npos) throw UsageError("--size needs WIDTHxHEIGHT, like 1280x720, not '" + v + "'");
            o.width = Number<int>(a + " width", v.substr(0, x), 1);
            o.height = Number<int>(a + " height", v.substr(x + 1), 1);
            if (o.width > 8192 || o.height > 8192) throw UsageError("--size is at most 8192x8192, not '" + v + "'");
        } else if (a == "--screenshot") {
            o.screenshot = value();
            if (o.screenshot.empty()) throw UsageError("--screenshot needs a file name");
        } else if (a == "--screenshot-every") {
            // Two values follow this option; separate statements fix their order, count first and
            // folder second.
            o.screenshotEvery = Number<int>(a, value(), 1);
            o.screenshotDir = value();
            if (o.screenshotDir.empty()) throw UsageError("--screenshot-every needs a folder");
        } else if (a == "--demo") {
            o.demo = value();
            if (o.demo.empty()) throw UsageError("--demo needs a name");
        } else if (a == "--script") {
            o.script = value();
            if (o.script.empty()) throw UsageError("--script needs a file");
        } else if (a == "--analytics-log") {
            o.analyticsLog = value();
            if (o.analyticsLog.empty()) throw UsageError("--analytics-log needs a file name");
        } else {
            // Also catches the "--seed=5" form, since a value must be its own word.
            throw UsageError("unknown argument '" + a + "'");
        }
    }
    return o;
}

// The defaults quoted here, 600 frames and 1280x720, repeat those in the header and must be
// changed together with them.
const char* UsageText() {
    return "Usage: doodledrive [options]\n"
           "  --headless        run without a window (offscreen, manual clock at 60 frames a second)\n"
           "  --frames N        stop after N frames (headless default: 600)\n"
           "  --data-dir DIR    keep preferences and caches in DIR (default: the user's data folder,\n"
           "                    or $DOODLEDRIVE_DATA_DIR)\n"
           "  --asset-dir DIR   read the game's assets from DIR (default: $DOODLEDRIVE_ASSET_DIR, then\n"
           "                    assets/ beside the program, then ../share/doodledrive/assets)\n"
           "  --seed N          seed every random number of the run, so that it repeats exactly\n"
           "                    (default: new ones at every launch)\n"
           "  --size WxH        window or offscreen size in pixels (default: 1280x720)\n"
           "  --screenshot PATH write the last frame as a PNG file at exit\n"
           "  --screenshot-every N DIR\n"
           "                    write every Nth frame as DIR/frame_000N.png\n"
           "  --demo NAME       run a demo scene instead of the game (demos: render, ui, figures, paint, video,\n"
           "                    drive)\n"
           "  --script FILE     play scripted pointer input from FILE (see README.md)\n"
           "  --analytics-log PATH\n"
           "                    append every analytics event to PATH as a JSON line\n"
           "  --developer       keep the engine's log on (for the people who work on the game)\n"
           "  --help            show this text\n"
           "SIGINT and SIGTERM end the run after the current frame, with the preferences saved\n"
           "(exit status 130 and 143).\n";
}

}  // namespace app
