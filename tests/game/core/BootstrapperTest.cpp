// The start-up timeline, frame by frame with 1/60 s frames.
#include <gtest/gtest.h>

#include "Scripts/Bootstrapper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// The bootstrap scene as the game has it (a bootstrapper with its overlay under it), the scene at list
// position 1 and, at position 2, one named "Start": a bootstrapper that loaded a scene by name instead of by
// position would land there.
void BootstrapScenes(testing_support::TestWorld& tw, Ref<Bootstrapper>& boot, Ref<Image>& fade, bool fadeStartsOff,
                     bool withOverlay = true) {
    tw.world->scenes().SetSceneList({
        {"Bootstrap",
         [&boot, &fade, fadeStartsOff, withOverlay] {
             auto* root = GameObject::Create("Bootstrapper");
             boot = root->AddComponent<Bootstrapper>();
             if (!withOverlay) return;
             auto* f = root->AddChild("Fade");
             f->AddComponent<RectTransform>();
             fade = f->AddComponent<Image>();
             if (fadeStartsOff) f->SetActive(false);  // the bootstrapper switches it on
             boot->_fade = fade.get();
         }},
        {"Splash", [] { GameObject::Create("SplashThing"); }},
        {"Start", [] { GameObject::Create("StartThing"); }},
    });
    tw.world->scenes().LoadSceneImmediate(0);
}

struct Frame {
    int frame;
    float alpha;
    float timeScale;
    std::string scene;
    bool bootstrapperAlive;
};
}  // namespace

TEST(Bootstrapper, FadeOutLoadFreezeWaitFadeInAndGo) {
    testing_support::TestWorld tw;
    Ref<Bootstrapper> boot;
    Ref<Image> fade;
    BootstrapScenes(tw, boot, fade, true);
    std::vector<Frame> frames;
    for (int i = 1; i <= 185; ++i) {
        tw.Step();
        frames.push_back({i, fade ? fade->color().a : -1.0f, Time::timeScale(),
                          tw.world->scenes().GetActiveScene()->name(), static_cast<bool>(boot)});
    }
    auto at = [&](int f) { return frames[static_cast<size_t>(f - 1)]; };
    // Fading out over 0.5 s of game time: 30 frames.
    EXPECT_TRUE(at(1).bootstrapperAlive);
    EXPECT_GT(at(1).alpha, 0.9f);
    EXPECT_GT(at(15).alpha, 0.0f);
    EXPECT_LT(at(15).alpha, 0.5f);  // out-quad: more than half gone half-way
    EXPECT_GT(at(29).alpha, 0.0f);
    EXPECT_FLOAT_EQ(at(30).alpha, 0.0f);
    EXPECT_EQ(at(30).scene, "Bootstrap");
    // The scene at list position 1 loads at the next frame and game time freezes.
    EXPECT_EQ(at(31).scene, "Splash");
    EXPECT_FLOAT_EQ(at(31).timeScale, 0.0f);
    // 2 s of real time with the overlay gone.
    EXPECT_FLOAT_EQ(at(150).alpha, 0.0f);
    EXPECT_FLOAT_EQ(at(150).timeScale, 0.0f);
    // Fading in over 0.5 s of unscaled time while game time stands still.
    EXPECT_GT(at(151).alpha, 0.0f);
    EXPECT_LT(at(179).alpha, 1.0f);
    EXPECT_FLOAT_EQ(at(179).timeScale, 0.0f);
    // Done: time runs again and the bootstrapper and its overlay are gone (at the end of that frame).
    EXPECT_FLOAT_EQ(at(180).timeScale, 1.0f);
    EXPECT_FALSE(at(180).bootstrapperAlive);
    EXPECT_FALSE(fade);
    EXPECT_EQ(at(185).scene, "Splash");
}

TEST(Bootstrapper, DestroyedDuringTheWaitEndsQuietly) {
    testing_support::TestWorld tw;
    Ref<Bootstrapper> boot;
    Ref<Image> fade;
    BootstrapScenes(tw, boot, fade, false);
    tw.Step(60);
    ASSERT_TRUE(boot);
    ScopedLogCapture cap;
    Destroy(boot->gameObject());
    tw.Step(200);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);  // the second fade never ran, so nothing restored it
    EXPECT_TRUE(cap->entries.empty());
}

TEST(Bootstrapper, WithoutAnOverlayOrWhenItDiesStartUpStillEndsWithTimeRunning) {
    struct Case {
        const char* what;
        bool withOverlay;
        int destroyOverlayAtFrame;  // 0: never
    };
    const Case cases[] = {
        {"no overlay", false, 0},
        {"overlay gone while fading out", true, 10},
        {"overlay gone during the freeze", true, 60},
        {"overlay gone while fading in", true, 160},
    };
    for (const Case& c : cases) {
        testing_support::TestWorld tw;
        Ref<Bootstrapper> boot;
        Ref<Image> fade;
        BootstrapScenes(tw, boot, fade, false, c.withOverlay);
        ScopedLogCapture cap;
        int frozenFrom = 0, runningAgainAt = 0;
        for (int f = 1; f <= 240; ++f) {
            if (f == c.destroyOverlayAtFrame) {
                ASSERT_TRUE(fade) << c.what;
                Destroy(fade->gameObject());
            }
            tw.Step();
            if (!frozenFrom && Time::timeScale() == 0.0f) frozenFrom = f;
            if (frozenFrom && !runningAgainAt && Time::timeScale() == 1.0f) runningAgainAt = f;
        }
        EXPECT_EQ(tw.world->scenes().GetActiveScene()->name(), "Splash") << c.what;
        ASSERT_GT(frozenFrom, 0) << c.what << ": the scene at position 1 never came";
        EXPECT_LE(frozenFrom, 32) << c.what << ": at most the first fade's 30 frames and the load";
        ASSERT_GT(runningAgainAt, 0) << c.what << ": game time stayed frozen";
        // The freeze is 2 s of real time (120 frames) and at most one 0.5 s fade (30 frames) more.
        EXPECT_GE(runningAgainAt - frozenFrom, 120) << c.what;
        EXPECT_LE(runningAgainAt - frozenFrom, 152) << c.what;
        EXPECT_FALSE(boot) << c.what << ": the bootstrapper removes itself";
        EXPECT_TRUE(cap->entries.empty()) << c.what << ": " << cap->entries.front().message;
    }
}
