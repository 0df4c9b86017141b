// The virtualised list with 1,000 items, scrolling steadily: what the adapter's update costs per frame, a
// whole frame of the world with the list's canvas, and the heap allocations of such a frame (must be 0).
//
//   BM_ListRefresh1000: the adapter's update alone (move 7.3 units, re-place and re-bind holders).
//   BM_ListFrame1000:   a 1/60 s frame of a world whose list moves at 600 units/s (holders re-bound every
//                       few frames), with the interface's layout and draw lists; allocs_per_frame counts
//                       operator new calls inside the timed frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "bench/support/ManualWorld.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ListAdapter.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

struct Tag : Behaviour {
    int shown = -1;
};

struct TagHolder : ItemViewHolder {
    Tag* tag = nullptr;
    Image* image = nullptr;
    void CollectViews() override {
        ItemViewHolder::CollectViews();
        tag = root()->GetComponent<Tag>();
        image = root()->GetComponent<Image>();
    }
};

class BenchList : public ListAdapter<TagHolder> {
public:
    std::unique_ptr<ListData<int>> data;
    std::unique_ptr<TagHolder> CreateViewsHolder(int itemIndex) override {
        auto h = std::make_unique<TagHolder>();
        h->Init(*parameters().itemPrefab, parameters().content, itemIndex);
        return h;
    }
    void UpdateViewsHolder(TagHolder& h) override {
        const int v = (*data)[h.itemIndex];
        h.tag->shown = v;
        h.image->SetColor(Color(float(v % 7) / 7.0f, 0.5f, 0.5f, 1));
    }
};

// A 2000 x 300 horizontal strip of 1,000 items 180 wide, 20 apart, on a 1280 x 720 screen.
struct ListScene {
    bench_support::ManualWorld w;
    BenchList* list = nullptr;

    explicit ListScene(bool loop) {
        Debug::ClearSinks();
        Screen::SetSize(1280, 720);
        auto* canvasGo = GameObject::Create("Canvas");
        canvasGo->AddComponent<RectTransform>();
        canvasGo->AddComponent<Canvas>();
        canvasGo->AddComponent<CanvasScaler>();
        auto* viewGo = GameObject::Create("List", canvasGo->transform());
        auto* view = viewGo->AddComponent<RectTransform>();
        view->SetSizeDelta({2000, 300});
        auto* contentGo = GameObject::Create("Content", view);
        auto* content = contentGo->AddComponent<RectTransform>();
        content->SetAnchors({0, 0}, {1, 1});
        content->SetSizeDelta({0, 0});
        list = viewGo->AddComponent<BenchList>();
        ListParams& p = list->parameters();
        p.content = content;
        p.itemPrefab = MakePrefab("Item", [](GameObject& root) {
            root.AddComponent<RectTransform>();
            root.AddComponent<Image>();
            root.AddComponent<Tag>();
        });
        p.itemSize = 180;
        p.spacing = 20;
        p.padding = {10, 10, 10, 10};
        p.loop = loop;
        list->data = std::make_unique<ListData<int>>(*list, true);
        std::vector<int> models(1000);
        for (int i = 0; i < 1000; ++i) models[size_t(i)] = i * 3 + 1;
        list->data->ResetItems(std::move(models));
        w.Step();
        list->ScrollTo(400);
    }
};

void BM_ListRefresh1000(benchmark::State& state) {
    ListScene s(true);
    float offset = s.list->scrollOffset();
    for (int i = 0; i < 200; ++i) s.list->SetScrollOffset(offset += 7.3f);
    long long allocations = 0;
    for (auto _ : state) {
        offset += 7.3f;
        const long long before = bench_support::Allocations();
        s.list->SetScrollOffset(offset);
        allocations += bench_support::Allocations() - before;
    }
    state.counters["allocs"] = double(allocations);
    if (allocations != 0) state.SkipWithError("the list's update allocated");
    state.counters["holders"] = s.list->holdersCreated();
}
BENCHMARK(BM_ListRefresh1000)->Unit(benchmark::kMicrosecond);

void BM_ListFrame1000(benchmark::State& state) {
    ListScene s(true);
    // Warm up: a few holder swaps so that every buffer has grown to its size.
    for (int i = 0; i < 120; ++i) {
        s.list->SetVelocity({-600, 0});
        s.w.Step();
    }
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        s.list->SetVelocity({-600, 0});
        const long long before = bench_support::Allocations();
        s.w.Step();
        allocations += bench_support::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["holders"] = s.list->holdersCreated();
    if (allocations != 0) state.SkipWithError("a steady scrolling frame allocated");
}
BENCHMARK(BM_ListFrame1000)->Unit(benchmark::kMicrosecond);

// The same frame with the list standing still, to tell the list's share from the frame's.
void BM_ListFrameStill1000(benchmark::State& state) {
    ListScene s(true);
    s.w.Step();
    for (auto _ : state) s.w.Step();
}
BENCHMARK(BM_ListFrameStill1000)->Unit(benchmark::kMicrosecond);

}  // namespace
