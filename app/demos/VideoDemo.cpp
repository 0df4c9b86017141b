/*
 * Plays a video clip into a raw image on a canvas and keeps a text below it up to date with the
 * playback position. The builder makes the canvas and its widgets first, then a player aimed at
 * the image, and last a label component holding references to player and text. Each frame that
 * component asks the player for its state and rewrites the text.
 */
#include "app/demos/VideoDemo.h"

#include <cstdio>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

namespace app::demos {

using namespace engine;

namespace {

// Writes the player's frame and time into a text every frame.
class FrameLabel : public Behaviour {
public:
    Ref<VideoPlayer> player;
    Ref<Text> text;
    void LateUpdate() override {
        // Does nothing while either reference is unset, as they are between AddComponent and the
        // builder's last two lines.
        if (!player || !text) return;
        char line[96];
        // Frame, time and length are read once the clip is prepared; until then the text says so.
        if (player->isPrepared())
            std::snprintf(line, sizeof line, "frame %lld of %llu  -  %.2f s of %.2f s", static_cast<long long>(player->frame()),
                          static_cast<unsigned long long>(player->frameCount()), player->time(), player->length());
        else
            std::snprintf(line, sizeof line, "preparing");
        text->SetText(line);
    }
};

// The pivot is fixed at the centre, so the position moves the rectangle's middle. The video, 240
// smaller than the canvas and raised by 60, keeps margins of 180 below and 60 above; the label
// spans 15 to 105 and fits under it.
RectTransform* Rect2(Transform* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

}  // namespace

void BuildVideoDemoScene() {
    auto* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    Transform* canvas = root->transform();

    auto* back = Rect2(canvas, "Background", {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject()->AddComponent<Image>();
    back->SetColor({0.2f, 0.2f, 0.25f, 1});
    // The clip is 16:9 like the reference resolution: it fills the screen above the label.
    auto* screen = Rect2(canvas, "Video", {0, 0}, {1, 1}, {0, 60}, {-240, -240})->gameObject()->AddComponent<RawImage>();

    auto* label = Rect2(canvas, "Frame", {0, 0}, {1, 0}, {0, 60}, {0, 90})->gameObject()->AddComponent<Text>();
    label->SetFontSize(60);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor({1, 1, 1, 1});

    auto* go = GameObject::Create("Video Player");
    auto* player = go->AddComponent<VideoPlayer>();
    player->SetClip(VideoClip::FromAsset("video/logo.ogv"));
    player->SetTargetRawImage(screen);
    // Attached ahead of Play, so an error raised while playback starts is logged too.
    player->errorReceived.Add([](VideoPlayer*, const std::string& text) { Debug::LogError("[VideoDemo] " + text); });
    player->SetLooping(true);
    player->Play();
    auto* frameLabel = go->AddComponent<FrameLabel>();
    frameLabel->player = player;
    frameLabel->text = label;
}

}  // namespace app::demos
