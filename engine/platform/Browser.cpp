/*
 * Checks and normalises a web address, records it, and then either logs it or starts the system
 * opener with it. Started processes are remembered by pid and collected without blocking at the
 * next Open or on destruction. A refused address is neither recorded nor opened.
 */
#include "engine/platform/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/net/Url.h"

extern char** environ;

namespace engine {

Browser::~Browser() { ReapChildren(); }

bool Browser::OpenURL(const std::string& url) { return Of(World::Current()).Open(url); }

std::vector<std::string> Browser::OpenerArguments(const std::string& url) { return {"xdg-open", url}; }

void Browser::ReapChildren() {
    // The opener hands the page to the browser and ends; collect it without ever waiting for it.
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // Forget a child once it is collected, or when ECHILD says there is none to collect; a
        // result of 0 means it still runs, so its pid stays.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

bool Browser::Open(const std::string& url) {
    ReapChildren();
    std::string why;
    auto web = NormaliseWebUrl(url, &why);
    if (!web) {
        Debug::LogWarning("[Browser] refused '" + url + "': " + why);
        return false;
    }
    opened_.push_back(web->text);
    if (!systemOpener_) {
        Debug::Log("[Browser] open " + web->text);
        return true;
    }
    std::vector<std::string> args = OpenerArguments(web->text);
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until the spawn
    // returns.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error comes back as the return value, not in errno.
    int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Debug::LogWarning("[Browser] could not start " + args[0] + " for " + web->text + ": " + std::strerror(rc));
        return true;  // handed over; the failure is the system's, and nothing is awaited
    }
    children_.push_back(pid);
    return true;
}

}  // namespace engine
