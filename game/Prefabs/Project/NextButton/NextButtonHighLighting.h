#pragma once
// The shared next button's pressed look: darkens the button while it is held and plays the click clip,
// plays the unclick clip on release, and goes back to the looping idle clip once the unclick clip has had
// its time (in game time). A new press cancels that pending return, so the idle clip never cuts into a
// press. It reacts to pointer down and up only and knows nothing of what the button does.
#include <memory>
#include <optional>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Image.h"

class NextButtonHighLighting : public engine::Behaviour,
                               public engine::IPointerDownHandler,
                               public engine::IPointerUpHandler {
public:
    static constexpr float kTintSeconds = 0.5f;

    struct Setup {
        engine::Image* image = nullptr;
        engine::Animation* animation = nullptr;
        std::shared_ptr<engine::AnimationClip> click, idle, unclick;
        engine::Color darkColor{0.6f, 0.6f, 0.6f, 1.0f};
        engine::Image* shineImage = nullptr;
    };
    void Configure(const Setup& s);

    void Start() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDestroy() override { Dispose(); }

    // Whether a return to idle is pending (for inspection).
    bool idlePending() const { return _cancellationTokenSource.has_value(); }

private:
    engine::Task<> SetIdleDelay(engine::CancellationToken token);
    void Dispose();
    void PlayClip(const std::shared_ptr<engine::AnimationClip>& clip);

    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Animation> _animation;
    std::shared_ptr<engine::AnimationClip> _click, _idle, _unclick;
    engine::Color _darkColor;
    engine::Ref<engine::Image> _shineImage;
    std::optional<engine::CancellationTokenSource> _cancellationTokenSource;
};
