/*
 * Starts a program as a child with its output and errors joined on one pipe, and turns its end
 * into an exit code and text. RunProgram, which RunGame uses, reads until the pipe closes and then
 * reaps the child. RunningGame keeps the pid and the pipe between calls, so that a test can signal
 * the game before Wait collects it.
 */
#include "tests/e2e/Run.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

namespace {
// Starts a program with its output on a pipe; returns the pid (the read end in *out), or -1.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const Launch& how, int* out) {
    int pipefd[2];
    if (pipe(pipefd) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], 1);
        dup2(pipefd[1], 2);
        close(pipefd[0]);
        close(pipefd[1]);
        // _exit leaves without running the exit handlers or flushing the buffers copied from the
        // test process.
        if (!how.cwd.empty() && chdir(how.cwd.c_str()) != 0) _exit(126);
        for (const std::string& name : how.unset) unsetenv(name.c_str());
        // putenv keeps the pointer itself; the strings in how stay alive until execv. Setting
        // after unsetting lets a name in both lists end up set.
        for (const std::string& e : how.env) putenv(const_cast<char*>(e.c_str()));
        std::vector<std::string> copy{program};
        copy.insert(copy.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // While the parent held this write end open, its read would never see the end of the output.
    close(pipefd[1]);
    if (pid < 0) {
        close(pipefd[0]);
        return -1;
    }
    *out = pipefd[0];
    return pid;
}

// A death by signal becomes 128 plus its number, so SIGKILL (9) gives 137.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }
}  // namespace

RunResult RunGame(const std::vector<std::string>& args) { return RunGame(args, {}); }

RunResult RunGame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    Launch how;
    how.env = env;
    return RunProgram(DD_GAME_BINARY, args, how);
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args, const Launch& how) {
    int out = -1;
    pid_t pid = Spawn(program, args, how, &out);
    if (pid < 0) return {};
    RunResult r;
    char buf[4096];
    ssize_t n;
    while ((n = read(out, buf, sizeof buf)) > 0) r.output.append(buf, static_cast<size_t>(n));
    close(out);
    int status = 0;
    // Waiting comes after reading, because a child blocked on a full pipe would never exit.
    waitpid(pid, &status, 0);
    r.exitCode = ExitCode(status);
    return r;
}

RunningGame::RunningGame(const std::vector<std::string>& args) {
    pid_ = Spawn(DD_GAME_BINARY, args, Launch{}, &out_);
    // Non-blocking reads let Wait empty the pipe and go on to check the child.
    if (out_ >= 0) fcntl(out_, F_SETFL, fcntl(out_, F_GETFL) | O_NONBLOCK);
}

RunningGame::~RunningGame() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
}

bool RunningGame::Signal(int signal) const { return pid_ > 0 && kill(pid_, signal) == 0; }

bool RunningGame::Wait(double seconds, RunResult& result) {
    auto drain = [&] {
        char buf[4096];
        ssize_t n;
        while ((n = read(out_, buf, sizeof buf)) > 0) result.output.append(buf, static_cast<size_t>(n));
    };
    for (double waited = 0; pid_ > 0; waited += 0.01) {
        drain();
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Clearing the pid keeps the destructor from signalling a process already reaped.
            pid_ = -1;
            // Picks up what was written between the first drain and the exit.
            drain();
            result.exitCode = ExitCode(status);
            return true;
        }
        // The pid stays set, so the destructor does the killing.
        if (waited >= seconds) return false;
        usleep(10000);
    }
    return false;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace e2e
