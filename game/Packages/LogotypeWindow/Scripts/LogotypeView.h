#pragma once
// The splash: the logo clip's player and the full-screen white overlay that hides the clip's start and end.
#include "Scripts/Services/SimpleUI/SimpleUi/Abstracts/UiView.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"

class LogotypeView : public SimpleUi::Abstracts::UiView {
public:
    engine::Image* FadeScreen() const { return _fadeScreen.get(); }
    engine::VideoPlayer* VideoPlayer() const { return _videoPlayer.get(); }

    // Set by the scene that builds the splash.
    engine::Ref<engine::Image> _fadeScreen;
    engine::Ref<engine::VideoPlayer> _videoPlayer;
};
