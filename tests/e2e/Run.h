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

namespace e2e {
// Runs the game with extra environment variables (NAME=value).
RunResult RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env);

// How a program is started: its working folder (empty: this one), variables set (NAME=value) and removed.
struct Launch {
    std::string cwd;
    std::vector<std::string> env;
    std::vector<std::string> unset;
};
// Runs any program and returns its exit code and what it printed.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, const Launch& how);

// A game started in the background, for tests that signal it.
class RunningGame {
public:
    explicit RunningGame(const std::vector<std::string>& args);
    ~RunningGame();  // kills the game if it still runs
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;
    bool Signal(int signal) const;
    // Waits up to `seconds` for the game to end; false when it did not (it is then killed).
    bool Wait(double seconds, RunResult& result);

private:
    int pid_ = -1;
    int out_ = -1;
};
}  // namespace e2e
