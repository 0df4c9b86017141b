// The next button's highlight: press tints and plays the click clip, release plays the unclick clip and
// returns to the idle clip after the unclick clip's length in game time, unless a new press or the end of
// the component cancels that return.
#include <gtest/gtest.h>

#include "Prefabs/Project/NextButton/NextButtonHighLighting.h"
#include "content/NextButtonTemplate.h"
#include "engine/anim/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace {

class NextButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
        prefab = content::NextButtonPrefab();
        button = engine::Instantiate(*prefab, canvas->transform());
        tw.Step();
        animation = button->GetComponent<engine::Animation>();
        highlight = button->GetComponent<NextButtonHighLighting>();
        image = button->GetComponent<engine::Image>();
        shine = button->transform()->Find("Shine")->gameObject()->GetComponent<engine::Image>();
        ASSERT_NE(animation, nullptr);
        ASSERT_NE(highlight, nullptr);
        ASSERT_NE(shine, nullptr);
    }
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }

    // The button sits at the canvas centre, which is the screen's centre.
    void Press() {
        engine::Input::FeedMouse(engine::PointerAction::Down, {640, 360});
        tw.Step();
    }
    void Release() {
        engine::Input::FeedMouse(engine::PointerAction::Up, {640, 360});
        tw.Step();
    }
    const std::string& Clip() const { return animation->currentClipName(); }

    testing_support::TestWorld tw;
    engine::PrefabPtr prefab;
    engine::GameObject* button = nullptr;
    engine::Animation* animation = nullptr;
    NextButtonHighLighting* highlight = nullptr;
    engine::Image* image = nullptr;
    engine::Image* shine = nullptr;
};

// The unclick clip lasts 0.75 s: 45 frames of 1/60 s after the release frame.
constexpr int kUnclickFrames = 45;

}  // namespace

TEST_F(NextButtonTest, PressTintsAndClicksReleaseUnclicksThenIdlesAfterTheUnclickLength) {
    EXPECT_EQ(Clip(), content::kNextButtonIdleClip) << "the idle clip plays from the start";
    ASSERT_TRUE(animation->GetClip(content::kNextButtonUnclickClip));
    EXPECT_FLOAT_EQ(animation->GetClip(content::kNextButtonUnclickClip)->averageDuration(), 0.75f);

    Press();
    EXPECT_EQ(Clip(), content::kNextButtonClickClip);
    tw.StepSeconds(0.5);
    // The 0.5 s tint has ended on the template's dark grey (red and green equal, well below white); tween
    // end values are exact, so red and green match to the bit.
    EXPECT_LT(image->color().r, 0.7f);
    EXPECT_EQ(image->color().r, image->color().g);
    EXPECT_EQ(image->color().a, 1.0f);

    ASSERT_GT(shine->color().a, 0.0f);
    Release();
    EXPECT_EQ(shine->color().a, 0.0f) << "the shine goes at once";
    EXPECT_EQ(Clip(), content::kNextButtonUnclickClip);
    EXPECT_TRUE(highlight->idlePending());
    tw.Step(kUnclickFrames - 1);
    EXPECT_EQ(Clip(), content::kNextButtonUnclickClip) << "one frame short of 750 ms of game time";
    tw.Step();
    EXPECT_EQ(Clip(), content::kNextButtonIdleClip);
    EXPECT_EQ(image->color(), engine::Color::white()) << "the tint went back to white within its 0.5 s";
}

TEST_F(NextButtonTest, PressDuringTheWaitCancelsTheReturnToIdle) {
    Press();
    Release();
    tw.Step(kUnclickFrames / 2);
    Press();
    EXPECT_FALSE(highlight->idlePending());
    tw.Step(kUnclickFrames * 2);
    EXPECT_EQ(Clip(), content::kNextButtonClickClip) << "the earlier release must not start the idle clip";
    Release();
    tw.Step(kUnclickFrames);
    EXPECT_EQ(Clip(), content::kNextButtonIdleClip) << "the second release returns to idle on its own";
}

TEST_F(NextButtonTest, DestroyedHighlightNeverPlaysTheIdleClip) {
    Press();
    Release();
    tw.Step(10);
    engine::Destroy(highlight);  // the clip player stays: only the pending return must go
    tw.Step(kUnclickFrames * 2);
    EXPECT_EQ(Clip(), content::kNextButtonUnclickClip);
}

TEST_F(NextButtonTest, ReturnToIdleWaitsWhileTheTimeScaleIsZero) {
    Press();
    Release();
    engine::Time::SetTimeScale(0.0f);
    tw.Step(kUnclickFrames * 4);
    EXPECT_EQ(Clip(), content::kNextButtonUnclickClip);
    EXPECT_TRUE(highlight->idlePending());
    engine::Time::SetTimeScale(1.0f);
    tw.Step(kUnclickFrames - 1);
    EXPECT_EQ(Clip(), content::kNextButtonUnclickClip);
    tw.Step();
    EXPECT_EQ(Clip(), content::kNextButtonIdleClip);
}
