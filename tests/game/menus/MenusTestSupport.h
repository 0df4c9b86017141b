/*
 * Lets menu code run against fakes that record what it asks for, with a container that hands them
 * out through the service interfaces. A test sets the fakes' public fields to steer what the code
 * sees, and reads them afterwards to learn what it did. Constructing MenusContext only binds;
 * further installers and subscriptions go in next, and Start() comes last. Each fake keeps its own
 * record, so the order of calls between two services is not kept. The helpers at the end search a
 * captured log for exact messages.
 */
#pragma once
// Recording stand-ins for the services the menus use, and a context that binds them with the window
// framework's Local layer, as the main-menu scene does.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Scripts/Services/AnalyticsService/IAnalyticsService.h"
#include "Scripts/Services/PlayCountService/PlayCountService/IPlayCount.h"
#include "Scripts/Services/RatingService/IRatingService.h"
#include "Scripts/Services/SimpleUI/SimpleUi/SimpleUiInstaller.h"
#include "Scripts/Services/SoundService/ISoundService.h"
#include "Source/ISceneNavigator.h"
#include "engine/core/Debug.h"
#include "engine/di/DiContainer.h"
#include "engine/di/SignalBusInstaller.h"
#include "tests/support/TestWorld.h"

namespace menus_test {

struct FakeAnalytics : IAnalyticsService {
    std::vector<std::vector<std::string>> sent;
    std::function<void()> onSend;  // runs as a report arrives
    // The report is stored before the hook runs, so the hook already finds it in sent. The other
    // two kinds of report do not run the hook.
    void SendReport(const std::vector<std::string>& m) override {
        sent.push_back(m);
        if (onSend) onSend();
    }
    void SendReport(AnalyticsEnum) override { sent.push_back({"<enum>"}); }
    void SendContentReport(const std::vector<std::string>& m) override { sent.push_back(m); }
};

struct FakeSound : ISoundService {
    std::vector<std::string> calls;
    bool muted = false;
    std::string lastMusic = "MenuBackgroundMusic";
    float lastVolume = 0.5f;
    bool IsBackgroundMuted() const override { return muted; }
    const std::string& LastBackgroundMusic() const override { return lastMusic; }
    float LastBackgroundMusicVolume() const override { return lastVolume; }
    void PlaySound(const std::string& name, std::function<void()>, bool, float) override { calls.push_back("play " + name); }
    void StopSound(const std::string& name) override { calls.push_back("stop " + name); }
    void StopAllSounds() override { calls.push_back("stopall"); }
    // Records the request but leaves lastMusic and lastVolume alone; a test that needs other
    // values sets them itself.
    void Background(const std::string& name, float volume) override {
        calls.push_back("background " + name + " " + std::to_string(volume));
    }
    void SetBackgroundMuteState(bool state) override {
        calls.push_back(std::string("mutestate ") + (state ? "1" : "0"));
        // The flag is the opposite of the argument: true is logged as "mutestate 1" and leaves
        // muted false.
        muted = !state;
    }
};

// Every answer comes from count, so one number keeps them consistent: 3 makes IsThirdPlay() true
// and the other two false.
struct FakePlayCount : IPlayCount {
    int count = 1;
    int GetPlayCount() override { return count; }
    bool IsThirdPlay() override { return count == 3; }
    bool IsFirstPlay() override { return count == 1; }
    bool IsFourthPlay() override { return count == 4; }
};

struct FakeRating : IRatingService {
    int rated = 0;
    void Rate() override { ++rated; }
};

struct FakeNavigator : Source::ISceneNavigator {
    std::vector<std::string> switched;
    engine::Action<> start, end;
    engine::Action<float> progress;
    engine::Action<> OnSceneLoadingStart() const override { return start; }
    // Replaces the whole action. A caller that wants to keep earlier listeners has to read the
    // action, add to it and set the sum.
    void SetOnSceneLoadingStart(engine::Action<> a) override { start = a; }
    engine::Action<float> SceneLoadingProgress() const override { return progress; }
    void SetSceneLoadingProgress(engine::Action<float> a) override { progress = a; }
    engine::Action<> OnSceneLoadingEnd() const override { return end; }
    void SetOnSceneLoadingEnd(engine::Action<> a) override { end = a; }
    void SwitchScene(const std::string& s) override { switched.push_back(s); }
    // Shares the list with SwitchScene, told apart by the prefix, so an empty switched rules out
    // both kinds of request.
    void PreloadScene(const std::string& s) override { switched.push_back("preload " + s); }
    void StartPreloadedScene() override {}
    void ReloadScene() override {}
};

// A context with a signal bus, the Local window layer and the fakes bound to their interfaces.
struct MenusContext {
    // The container holds pointers to these fakes. They are declared before it and so outlive it,
    // and a context must stay where it was built.
    FakeAnalytics analytics;
    FakeSound sound;
    FakePlayCount playCount;
    FakeRating rating;
    FakeNavigator navigator;
    engine::di::DiContainer container;

    MenusContext() {
        engine::di::SignalBusInstaller::Install(container);
        SimpleUi::SimpleUiInstaller(SimpleUi::Signals::EWindowLayer::Local).InstallBindings(container);
        container.Bind<IAnalyticsService>().FromInstance(&analytics);
        container.Bind<ISoundService>().FromInstance(&sound);
        container.Bind<IPlayCount>().FromInstance(&playCount);
        container.Bind<IRatingService>().FromInstance(&rating);
        container.Bind<Source::ISceneNavigator>().FromInstance(&navigator);
    }
    // Kept out of the constructor so that a test can add its own bindings first. The roots are
    // resolved before the container is started.
    void Start() {
        container.ResolveRoots();
        container.Start();
    }
    engine::di::SignalBus* bus() { return container.Resolve<engine::di::SignalBus>(); }
};

inline bool Logged(const engine::CaptureSink& sink, const std::string& text) {
    // The whole message has to match, not a part of it.
    for (const auto& e : sink.entries)
        if (e.message == text) return true;
    return false;
}
inline int CountLogged(const engine::CaptureSink& sink, const std::string& text) {
    int n = 0;
    // The comparison adds 1 or 0, so a message logged twice counts as 2.
    for (const auto& e : sink.entries) n += e.message == text;
    return n;
}

}  // namespace menus_test
