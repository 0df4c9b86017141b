#pragma once
// Opens web pages in the system browser. Only http and https addresses pass; they are checked and put in
// their normal form first (engine/net/Url.h), and a refused address is logged as a warning and goes nowhere.
//
// The system opener (`xdg-open` on the desktop) is started only when the windowed game switches it on: it is
// started with posix_spawn, the address as one element of an argv array (no shell ever reads it), and it is
// not waited for. Everywhere else (headless runs, tests) no program starts: each address is logged as
// "[Browser] open <url>" and kept in `opened()`.
#include <string>
#include <sys/types.h>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Browser final : public WorldService {
public:
    explicit Browser(World&) {}
    ~Browser() override;
    static Browser& Of(World& world) { return world.Service<Browser>(); }
    // On the current world. True when the address was handed over.
    static bool OpenURL(const std::string& url);

    bool Open(const std::string& url);
    // Every address handed over, in its normal form, in order (whether or not a program was started).
    const std::vector<std::string>& opened() const { return opened_; }

    void UseSystemOpener(bool on) { systemOpener_ = on; }
    bool usesSystemOpener() const { return systemOpener_; }

    // The program and its arguments for an address (already checked): {"xdg-open", url}.
    static std::vector<std::string> OpenerArguments(const std::string& url);

private:
    void ReapChildren();
    bool systemOpener_ = false;
    std::vector<std::string> opened_;
    std::vector<pid_t> children_;
};

}  // namespace engine
