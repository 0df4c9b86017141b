#include "app/Options.h"

#include <charconv>

namespace app {

namespace {
template <class T>
T Number(const std::string& flag, const std::string& text, T min) {
    T v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || v < min)
        throw UsageError(flag + " needs a whole number" + (min > 0 ? " above 0" : "") + ", not '" + text + "'");
    return v;
}
}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            if (o.dataDir.empty()) throw UsageError("--data-dir needs a folder");
        } else if (a == "--seed") {
            o.seed = Number<uint32_t>(a, value(), 0);
        } else {
            throw UsageError("unknown argument '" + a + "'");
        }
    }
    return o;
}

const char* UsageText() {
    return "Usage: doodledrive [options]\n"
           "  --headless        run without a window (offscreen, manual clock at 60 frames a second)\n"
           "  --frames N        stop after N frames (headless default: 600)\n"
           "  --data-dir DIR    keep preferences and caches in DIR (default: the user's data folder,\n"
           "                    or $DOODLEDRIVE_DATA_DIR)\n"
           "  --seed N          seed the game's random numbers\n"
           "  --help            show this text\n";
}

}  // namespace app
