/*
 * Makes the prefab of the next button: picture, shine overlay, animation player and the
 * NextButtonHighLighting component that gets them all. The three scale clips are written as JSON
 * text, parsed by the engine's clip loader and kept for the whole run, so copies of the button
 * share them, as they share the one sprite. Each copy gets its own objects and components, and the
 * highlight is configured last, when everything it refers to exists.
 */
#include "content/NextButtonTemplate.h"

#include <memory>
#include <string>

#include "Prefabs/Project/NextButton/NextButtonHighLighting.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content {

namespace {

constexpr engine::Vector2 kButtonSize{260, 260};
const engine::Color kDarkColor{0.62f, 0.62f, 0.70f, 1.0f};  // a cool grey: the button looks pushed in

// A scale curve on x and y of the button itself: keys of (time, scale).
std::string ScaleCurves(const std::string& keys) {
    // The same key list is pasted into both curves, so x and y always scale together and the
    // button keeps its proportions. It must already be a complete JSON array.
    return R"({ "path": "", "property": "localScale.x", "keys": )" + keys + R"( },
              { "path": "", "property": "localScale.y", "keys": )" + keys + " }";
}

// Assembles the clip's JSON and parses it. Name and keys are inserted unescaped, so they must not
// break the JSON. A text the loader rejects is logged and gives null, which callers have to allow
// for.
std::shared_ptr<engine::AnimationClip> Clip(const char* name, float length, bool loop, const std::string& keys) {
    const std::string json = std::string(R"({ "name": ")") + name + R"(", "length": )" + std::to_string(length) +
                             R"(, "loop": )" + (loop ? "true" : "false") + R"(, "curves": [ )" + ScaleCurves(keys) +
                             " ] }";
    engine::AnimationClip::LoadError error;
    auto clip = engine::AnimationClip::FromJson(json, &error);
    if (!clip) engine::Debug::LogError(std::string("[NextButton] clip ") + name + ": " + error.message);
    return clip;
}

struct NextButtonClips {
    std::shared_ptr<engine::AnimationClip> click, idle, unclick;
};

// Built on the first call and kept, in the field order click, idle, unclick. The clips join up
// without a jump: click ends at 0.88, where unclick starts; unclick ends at 1, where idle starts;
// and idle ends at 1, where it began, so its loop has no seam.
const NextButtonClips& Clips() {
    static const NextButtonClips clips{
        // Pressed: the button sinks a little.
        Clip(kNextButtonClickClip, 0.15f, false,
             R"([ { "time": 0, "value": 1 }, { "time": 0.15, "value": 0.88 } ])"),
        // Waiting: a slow breath that invites the tap.
        Clip(kNextButtonIdleClip, 1.2f, true,
             R"([ { "time": 0, "value": 1 }, { "time": 0.6, "value": 1.06 }, { "time": 1.2, "value": 1 } ])"),
        // Released: springs back past its size and settles.
        Clip(kNextButtonUnclickClip, 0.75f, false,
             R"([ { "time": 0, "value": 0.88 }, { "time": 0.3, "value": 1.1 }, { "time": 0.75, "value": 1 } ])"),
    };
    return clips;
}

std::shared_ptr<engine::Sprite> LoadSprite(const char* path) {
    auto texture = engine::Texture2D::LoadFromFile(engine::AssetRoot::Path(path));
    return texture ? engine::Sprite::Create(texture, 100.0f) : nullptr;
}

}  // namespace

engine::PrefabPtr NextButtonPrefab() {
    // A shared slot for the sprite, captured by the builder so that every copy sees the same one.
    // It is filled when the first button is built; if that load fails the slot stays empty and the
    // next copy tries again.
    auto picture = std::make_shared<std::shared_ptr<engine::Sprite>>();
    return engine::MakePrefab("NextButton", [picture](engine::GameObject& root) {
        if (!*picture) *picture = LoadSprite("ui/btn_next.png");
        const NextButtonClips& clips = Clips();
        root.AddComponent<engine::RectTransform>()->SetSizeDelta(kButtonSize);
        auto* image = root.AddComponent<engine::Image>();
        image->SetSprite(*picture);
        root.AddComponent<engine::Button>()->SetTargetGraphic(image);

        auto* shineObject = root.AddChild("Shine");
        auto* shineRect = shineObject->AddComponent<engine::RectTransform>();
        shineRect->SetAnchors({0, 0}, {1, 1});
        shineRect->SetSizeDelta({0, 0});
        // The same picture once more, at 35% opacity over the button. It takes no raycasts, so
        // presses land on the button's image underneath.
        auto* shine = shineObject->AddComponent<engine::Image>();
        shine->SetSprite(*picture);
        shine->SetColor(engine::Color(1, 1, 1, 0.35f));
        shine->SetRaycastTarget(false);

        auto* animation = root.AddComponent<engine::Animation>();
        animation->SetPlayAutomatically(false);  // the highlight starts the idle clip itself
        // A clip that failed to parse is null and is left out of the player; the setup below still
        // passes it on as null.
        for (const auto& clip : {clips.click, clips.idle, clips.unclick})
            if (clip) animation->AddClip(clip);

        NextButtonHighLighting::Setup setup;
        setup.image = image;
        setup.animation = animation;
        setup.click = clips.click;
        setup.idle = clips.idle;
        setup.unclick = clips.unclick;
        setup.darkColor = kDarkColor;
        setup.shineImage = shine;
        root.AddComponent<NextButtonHighLighting>()->Configure(setup);
    });
}

}  // namespace content
