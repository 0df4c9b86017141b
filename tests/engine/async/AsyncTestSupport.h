#pragma once
// Shared helpers for the async tests: a journal of what happened in which frame, a behaviour that notes the
// frame phases, and a guard that counts live coroutine locals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/Async.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace async_test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}
// Notes an event with the frame it happened in: "what@frame".
inline void Note(const std::string& what) {
    Journal().push_back(what + "@" + std::to_string(engine::Time::frameCount()));
}
inline std::vector<std::string> Lines(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

class PhaseLogger : public engine::Behaviour {
public:
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
};

// Lives in a coroutine frame; counts how many are alive, so a test sees when a frame's locals are gone.
struct Alive {
    explicit Alive(int* c) : count(c) { ++*count; }
    ~Alive() { --*count; }
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
    int* count;
};

inline int CountLogged(const engine::CaptureSink& sink, engine::LogType type, const std::string& text) {
    int n = 0;
    for (auto& e : sink.entries)
        if (e.type == type && e.message.find(text) != std::string::npos) ++n;
    return n;
}

class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    void TearDown() override { Journal().clear(); }
    // Notes "render@frame" from the render phase.
    void NoteRenders() {
        tw.world->AddHook(engine::Phase::Render, [] { Note("render"); });
    }
    testing_support::TestWorld tw;
};

}  // namespace async_test
