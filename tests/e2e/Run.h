#pragma once
// Runs the game binary with arguments and returns its exit code and what it printed.
#include <string>
#include <vector>

namespace e2e {
struct RunResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};
RunResult RunGame(const std::vector<std::string>& args);
std::string ReadText(const std::string& path);
}  // namespace e2e
