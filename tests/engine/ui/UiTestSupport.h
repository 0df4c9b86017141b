/*
 * Gives each interface test its own world and a 1280x720 screen, half the reference size, so
 * canvas units convert to pixels by 0.5. Tests first build a canvas, then hang rectangles or
 * graphics under its transform; MakeGraphic goes through MakeRect, so both place objects from the
 * same spec.
 */
#pragma once
// Helpers for the interface tests: a world with a screen size, canvases and rectangles built in one call.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "engine/ui/internal/CanvasDrawList.h"
#include "tests/support/TestWorld.h"

namespace ui_test {

inline void ExpectNear(engine::Vector2 a, engine::Vector2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
inline void ExpectNear(engine::Rect a, engine::Rect b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.width, b.width, eps);
    EXPECT_NEAR(a.height, b.height, eps);
}

// Tests fill this with positional braces, so the order of the fields matters. Left at its defaults
// it is a 100x100 box centred on its parent.
struct RectSpec {
    engine::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    engine::Vector2 anchoredPosition{0, 0}, sizeDelta{100, 100};
};

class UiTest : public ::testing::Test {
protected:
    // A derived fixture with its own SetUp must call this one first, before it makes a canvas.
    void SetUp() override { engine::Screen::SetSize(1280, 720); }

    // A root overlay canvas scaled for the 2560x1440 reference screen, with a raycaster.
    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0, bool raycaster = true) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        go->AddComponent<engine::CanvasScaler>();
        if (raycaster) go->AddComponent<engine::GraphicRaycaster>();
        // Sizes the root at once, so a test can read the scale factor and positions without
        // running a frame.
        canvas->UpdateRootRect();
        return canvas;
    }

    engine::RectTransform* MakeRect(engine::Transform* parent, const std::string& name, const RectSpec& s = {}) {
        auto* go = engine::GameObject::Create(name, parent);
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors(s.anchorMin, s.anchorMax);
        rt->SetPivot(s.pivot);
        rt->SetSizeDelta(s.sizeDelta);
        rt->SetAnchoredPosition(s.anchoredPosition);
        return rt;
    }

    template <class T>
    T* MakeGraphic(engine::Transform* parent, const std::string& name, const RectSpec& s = {}) {
        return MakeRect(parent, name, s)->gameObject()->template AddComponent<T>();
    }

    testing_support::TestWorld tw;
};

}  // namespace ui_test
