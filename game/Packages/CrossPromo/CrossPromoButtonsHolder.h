#pragma once
// The views of one banner: its button and the image that shows the banner, both on the holder's root.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListAdapter.h"

class CrossPromoButtonsHolder : public engine::ItemViewHolder {
public:
    engine::Button* button = nullptr;
    engine::Image* backgroundImage = nullptr;

    void CollectViews() override {
        ItemViewHolder::CollectViews();
        button = root()->GetComponent<engine::Button>();
        backgroundImage = root()->GetComponent<engine::Image>();
    }
};
