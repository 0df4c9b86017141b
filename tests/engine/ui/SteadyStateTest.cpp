// A canvas that does not change costs no heap allocation per frame: sizing, layout, draw lists, widget
// states and raycasts all reuse their storage.
// AddressSanitizer brings its own operator new; counting is left to the normal build.
#if !defined(__SANITIZE_ADDRESS__)
#include "bench/support/CountingAllocator.h"
// Stays undefined under AddressSanitizer, in which case the test below skips itself instead of
// reading a counter that is not there.
#define DD_COUNT_ALLOCATIONS 1
#endif
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::RectSpec;

namespace {

class SteadyState : public ui_test::UiTest {};

TEST_F(SteadyState, AnUnchangingCanvasAllocatesNothingPerFrame) {
#ifndef DD_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted in the build without sanitizers";
#else
    Canvas* c = MakeCanvas();
    auto tex = std::make_shared<Texture2D>(16, 16);
    auto sprite = Sprite::Create(tex, Rect(0, 0, 16, 16), {0.5f, 0.5f}, 100, {4, 4, 4, 4});
    // Stretched vertically with a size delta of -80, the column covers x 40 to 640 and y 40 to
    // 1400 in canvas units.
    RectTransform* column = MakeRect(c->transform(), "column", {{0, 0}, {0, 1}, {0, 0.5f}, {40, 0}, {600, -80}});
    column->gameObject()->AddComponent<VerticalLayoutGroup>()->SetSpacing(10);
    column->gameObject()->AddComponent<RectMask2D>();
    for (int i = 0; i < 12; ++i) {
        auto* img = MakeGraphic<Image>(column, "row");
        img->SetSprite(sprite);
        img->SetType(Image::Type::Sliced);
        img->gameObject()->AddComponent<Button>();
        auto* label = MakeGraphic<Text>(img->transform(), "label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        label->SetText("Row " + std::to_string(i));
        label->SetFontSize(40);
        label->gameObject()->AddComponent<Outline>();
    }
    auto* group = MakeRect(c->transform(), "toggles")->gameObject()->AddComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        auto* t = MakeGraphic<Image>(c->transform(), "toggle")->gameObject()->AddComponent<Toggle>();
        t->SetGroup(group);
    }
    UIService& ui = UIService::Get();
    auto* raycaster = c->GetComponent<GraphicRaycaster>();
    PointerEventData pointer;
    // Pointer positions are screen pixels; at scale 0.5 this is (200, 780) in canvas units, inside
    // the column.
    pointer.position = {100, 390};  // on the sixth row
    std::vector<RaycastResult> hits;
    // Reserved up front, and clear() keeps the capacity, so the result list itself adds no
    // allocations while counting.
    hits.reserve(64);
    auto frame = [&] {
        ui.UpdateCanvases();
        ui.Tick();
        ui.BuildDrawLists();
        hits.clear();
        raycaster->Raycast(pointer, hits);
    };
    tw.Step(3);
    for (int i = 0; i < 3; ++i) frame();  // storage grows to its size
    // Guards against an empty measurement: 12 row images, 12 labels and 3 toggles make 27
    // graphics, so a canvas that drew little or nothing would fail here instead of passing with
    // zero allocations.
    ASSERT_GT(c->drawList().drawnGraphics(), 20);
    ASSERT_FALSE(hits.empty());

    // The count is a difference, so whatever the setup and warm-up frames allocated drops out.
    long long before = bench_support::Allocations();
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(bench_support::Allocations() - before, 0);
#endif
}

}  // namespace
