// The paint engine against libmypaint 1.6 (Debian's, the reference; the game never links it), in one run:
//   - one swatch (dab) of radius 8, 32 and 50 px into a 1024 x 512 page: our filter chain, mesh lease and
//     submission (CPU), and the same including drawing it (render + glFinish), against draw_dab (opaque,
//     hardness 0.8) on a 1024 x 512 tiled surface;
//   - a 10,000 px serpentine stroke with every brush, input points 2 px apart (a slow finger) and 20 px
//     apart (a fast one), one input point per frame: CPU per input point and per swatch, and the whole
//     per input point with drawing, against libmypaint's default brush of radius 50 in 2 px steps;
//   - the page read-back to RGBA8 against libmypaint's tiles to RGBA8;
//   - heap allocations per stroke once the pools are warm;
//   - the frame time of a 1280 x 720 page scene under llvmpipe while a stroke goes on.
//
//   build/bench/bench_PaintBench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// Without libmypaint-dev at configure time the reference rows are left out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <time.h>

#ifdef DD_HAVE_LIBMYPAINT
#include <mypaint-brush.h>
#include <mypaint-fixed-tiled-surface.h>
#endif

#include "Plugins/Paint/Scripts/Configs/Brush.h"
#include "Plugins/Paint/Scripts/Configs/Page/ColoringPageConfig.h"
#include "Plugins/Paint/Scripts/Controllers/BackLayer.h"
#include "Plugins/Paint/Scripts/Controllers/Drawer.h"
#include "Plugins/Paint/Scripts/Tools/BrushContext.h"
#include "Plugins/Paint/Scripts/Tools/Filters/ChangePoint/SetLastPointReadyToApply.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Interpolators/LinearInterpolator.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Material/SetMaterial.h"
#include "Plugins/Paint/Scripts/Tools/Filters/PropertyBinders/BindColorToLineConfig.h"
#include "Plugins/Paint/Scripts/Tools/Filters/Render/RenderSwatchWithPointMaterial.h"
#include "Plugins/Paint/Scripts/Tools/LineConfig.h"
#include "Plugins/Paint/Shaders/SwatchShaders.h"
#include "bench/support/CountingAllocator.h"
#include "bench/support/ManualWorld.h"
#include "content/PaintBrushes.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/storage/AssetRoot.h"

using namespace engine;
using WallClock = std::chrono::steady_clock;

namespace {

constexpr int kW = 1024, kH = 512;

double Seconds(WallClock::time_point a, WallClock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// CPU time of this thread: the paint engine's own work, whatever else the machine runs meanwhile (llvmpipe's
// threads and other processes take cores and would inflate a wall-clock reading of a few microseconds).
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

HeadlessHost& Context() {
    static HeadlessHost host(1.0 / 60.0, 1280, 720);
    return host;
}

// Counts the swatches due for drawing in each pass.
class CountSwatches : public Tools::Filters::FilterWithNextNode {
public:
    const char* MenuPath() const override { return "Bench/CountSwatches"; }
    long long count = 0;

protected:
    bool FilterBody(Tools::BrushContext& c) override {
        for (auto* n = c.Points().Last(); n; n = n->Previous()) {
            const auto s = n->Value().Status;
            if (s == Tools::Point::PointStatus::ReadyToApply || s == Tools::Point::PointStatus::Temporary) ++count;
        }
        return true;
    }
};

// A 1024 x 512 page whose region picture is one colour, so every swatch passes the region test (and pays
// for it), seen by nothing but its render camera.
struct Rig {
    Rig() {
        Context();
        Debug::ClearSinks();
        Random::InitState(7);
        config = std::make_shared<Configs::Page::ColoringPageConfig>();
        config->regionTexture = std::make_shared<Texture2D>(kW, kH);
        config->regionTexture->Fill({255, 0, 0, 255});
        config->regionTexture->Apply();
        brushes = content::MakePaintBrushes();
        page = content::MakePaintPage(config, brushes.marker, nullptr, {1, 1, 1, 1});
        mw.Step();
    }
    ~Rig() { Debug::ResetToDefault(); }
    // Puts a swatch counter just before the brush's render filter.
    std::shared_ptr<CountSwatches> Instrument(Configs::Brush& b) {
        auto counter = std::make_shared<CountSwatches>();
        auto* f = static_cast<Tools::Filters::FilterWithNextNode*>(b.startFilter.get());
        while (f->nextFilter && static_cast<Tools::Filters::FilterWithNextNode*>(f->nextFilter.get())->nextFilter)
            f = static_cast<Tools::Filters::FilterWithNextNode*>(f->nextFilter.get());
        counter->nextFilter = f->nextFilter;
        f->nextFilter = counter;
        return counter;
    }
    Controllers::Drawer& drawer() { return page.backLayer->GetDrawer(); }
    void Frame() {
        mw.Step();
        GraphicsDevice::Finish();
    }
    bench_support::ManualWorld mw;
    std::shared_ptr<Configs::Page::ColoringPageConfig> config;
    content::PaintBrushes brushes;
    content::PaintPage page;
};

// An opaque round dab of radius r, placed r/2 apart: the swatch picture of the marker (a hard disc).
std::shared_ptr<Configs::Brush> DabBrush(const content::PaintBrushes& b, float r, std::shared_ptr<CountSwatches>& counter) {
    using namespace Tools::Filters;
    auto brush = std::make_shared<Configs::Brush>();
    brush->baseSize = {2 * r, 2 * r};
    auto ready = std::make_shared<ChangePoint::SetLastPointReadyToApply>();
    auto linear = std::make_shared<Interpolators::LinearInterpolator>();
    linear->spacingProp.value = r / 2;
    auto colour = std::make_shared<PropertyBinders::BindColorToLineConfig>();
    colour->pointType = 2;
    // The marker's region material: find its SetMaterial in its chain.
    std::shared_ptr<Material::SetMaterial> material;
    for (auto& f : b.marker->filters)
        if (auto m = std::dynamic_pointer_cast<Material::SetMaterial>(f)) {
            material = std::make_shared<Material::SetMaterial>();
            material->pointType = 2;
            material->material = m->material;
        }
    counter = std::make_shared<CountSwatches>();
    auto render = std::make_shared<Render::RenderSwatchWithPointMaterial>();
    ready->nextFilter = linear;
    linear->nextFilter = colour;
    colour->nextFilter = material;
    material->nextFilter = counter;
    counter->nextFilter = render;
    brush->startFilter = ready;
    return brush;
}

// Point at arc length t on a serpentine: rows 40 px apart, x from 40 to 984 (canvas: centre at 0).
Vector2 Serpentine(double t) {
    const double rowLen = 944, drop = 40, period = rowLen + drop;
    int row = static_cast<int>(t / period);
    double u = t - row * period;
    double y0 = 40 + row * drop;
    bool ltr = row % 2 == 0;
    double x = u < rowLen ? (ltr ? 40 + u : 984 - u) : (ltr ? 984 : 40);
    double y = u < rowLen ? y0 : y0 + (u - rowLen);
    return {static_cast<float>(x - kW / 2.0), static_cast<float>(std::fmod(y, kH) - kH / 2.0)};
}

// ---- ours: one dab
void BM_OursDab(benchmark::State& state) {
    const float r = static_cast<float>(state.range(0));
    Rig rig;
    std::shared_ptr<CountSwatches> counter;
    rig.page.lineConfig->brush = DabBrush(rig.brushes, r, counter);
    rig.page.lineConfig->color = {1, 0, 0, 1};
    double cpu = 0, all = 0;
    long long swatches = 0;
    bool left = true;
    float y = -kH / 2.0f + r;
    auto& d = rig.drawer();
    d.BeginLine(rig.page.lineConfig, 0, {-kW / 2.0f + r, y});
    rig.Frame();
    for (auto _ : state) {
        // One row per frame: (W - 2r) / (r / 2) dabs, drawn in that frame's render.
        const long long before = counter->count;
        auto t0 = WallClock::now();
        const double c0 = ThreadSeconds();
        left = !left;
        y += r;
        if (y > kH / 2.0f - r) y = -kH / 2.0f + r;
        d.ContinueLine(0, {left ? -kW / 2.0f + r : kW / 2.0f - r, y});
        cpu += ThreadSeconds() - c0;
        rig.Frame();
        auto t2 = WallClock::now();
        all += Seconds(t0, t2);
        swatches += counter->count - before;
    }
    d.EndLine(0, {0, 0});
    state.counters["cpu_ns_per_swatch"] = cpu / static_cast<double>(swatches) * 1e9;
    state.counters["ns_per_swatch_drawn"] = all / static_cast<double>(swatches) * 1e9;
    state.counters["swatches_per_frame"] = static_cast<double>(swatches) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OursDab)->Arg(8)->Arg(32)->Arg(50)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- ours: a frame of the same page with no swatch to draw (what every frame costs, swatches or not)
void BM_OursFrameWithoutSwatches(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) rig.Frame();
}
BENCHMARK(BM_OursFrameWithoutSwatches)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- ours: a 10,000 px stroke per brush, one input point per frame, each frame drawn and finished (the
// paint engine's CPU share of it: BM_OursStrokeWithoutDrawing)
std::shared_ptr<Configs::Brush> BrushByIndex(content::PaintBrushes& b, int i) {
    std::shared_ptr<Configs::Brush> all[] = {b.brush, b.marker, b.spray, b.starStamp, b.heartStamp, b.footStamp, b.smileStamp, b.eraser};
    return all[i];
}
const char* kBrushNames[] = {"brush", "marker", "spray", "star", "heart", "paw", "smile", "eraser"};

void BM_OursStroke(benchmark::State& state) {
    const int brushIndex = static_cast<int>(state.range(0));
    const double step = static_cast<double>(state.range(1));
    Rig rig;
    auto brush = BrushByIndex(rig.brushes, brushIndex);
    auto counter = rig.Instrument(*brush);
    rig.page.lineConfig->brush = brush;
    rig.page.lineConfig->color = {1, 0, 0, 1};
    const int points = static_cast<int>(10000 / step) + 1;
    double all = 0;
    long long swatches = 0, inputs = 0;
    for (auto _ : state) {
        auto& d = rig.drawer();
        const long long before = counter->count;
        for (int i = 0; i < points; ++i) {
            auto t0 = WallClock::now();
            Vector2 p = Serpentine(i * step);
            if (i == 0)
                d.BeginLine(rig.page.lineConfig, 0, p);
            else if (i == points - 1)
                d.EndLine(0, p);
            else
                d.ContinueLine(0, p);
            rig.Frame();
            auto t2 = WallClock::now();
            all += Seconds(t0, t2);
        }
        inputs += points;
        swatches += counter->count - before;
    }
    state.SetLabel(kBrushNames[brushIndex]);
    state.counters["ns_per_point_drawn"] = all / static_cast<double>(inputs) * 1e9;
    state.counters["ms_per_stroke_drawn"] = all / static_cast<double>(state.iterations()) * 1e3;
    state.counters["swatches_per_stroke"] = static_cast<double>(swatches) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OursStroke)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {2, 20}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- ours: read-back of the page
void BM_OursReadBack(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        auto t = rig.page.backLayer->GetPaintedTexture();
        benchmark::DoNotOptimize(t->GetRawTextureData().data());
    }
}
BENCHMARK(BM_OursReadBack)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// Without the upload GetPaintedTexture does (Apply): the pixels into the CPU copy only.
void BM_OursReadPixelsOnly(benchmark::State& state) {
    Rig rig;
    auto t = std::make_shared<Texture2D>(kW, kH);
    for (auto _ : state) {
        RenderTexture* previous = RenderTexture::active();
        RenderTexture::SetActive(rig.page.backLayer->PageTexture().get());
        t->ReadPixels(Rect{0, 0, static_cast<float>(kW), static_cast<float>(kH)}, 0, 0);
        RenderTexture::SetActive(previous);
        benchmark::DoNotOptimize(t->GetRawTextureData().data());
    }
}
BENCHMARK(BM_OursReadPixelsOnly)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- ours: heap allocations per stroke once warm (filter passes and the frames that draw them)
void BM_OursAllocationsPerWarmStroke(benchmark::State& state) {
    Rig rig;
    auto brush = BrushByIndex(rig.brushes, static_cast<int>(state.range(0)));
    rig.page.lineConfig->brush = brush;
    auto stroke = [&] {
        auto& d = rig.drawer();
        d.BeginLine(rig.page.lineConfig, 0, Serpentine(0));
        rig.Frame();
        for (int i = 1; i < 100; ++i) {
            d.ContinueLine(0, Serpentine(i * 20.0));
            rig.Frame();
        }
        d.EndLine(0, Serpentine(2000));
        rig.Frame();
    };
    stroke();
    stroke();
    long long allocations = 0, paintAllocations = 0;
    for (auto _ : state) {
        auto& d = rig.drawer();
        const long long a0 = bench_support::Allocations();
        long long inPaint = 0;
        auto paintCall = [&](auto&& fn) {
            const long long p0 = bench_support::Allocations();
            fn();
            inPaint += bench_support::Allocations() - p0;
        };
        paintCall([&] { d.BeginLine(rig.page.lineConfig, 0, Serpentine(0)); });
        rig.Frame();
        for (int i = 1; i < 100; ++i) {
            paintCall([&] { d.ContinueLine(0, Serpentine(i * 20.0)); });
            rig.Frame();
        }
        paintCall([&] { d.EndLine(0, Serpentine(2000)); });
        rig.Frame();
        allocations += bench_support::Allocations() - a0;
        paintAllocations += inPaint;
    }
    state.SetLabel(kBrushNames[state.range(0)]);
    state.counters["allocs_per_stroke_in_paint"] = static_cast<double>(paintAllocations) / static_cast<double>(state.iterations());
    state.counters["allocs_per_stroke_with_frames"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OursAllocationsPerWarmStroke)->DenseRange(0, 7)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- ours: a 1280 x 720 page scene (screen camera, page, outline) while the soft brush paints
void BM_OursFrameWithStroke(benchmark::State& state) {
    Context();
    Debug::ClearSinks();
    bench_support::ManualWorld mw;
    auto* camGo = GameObject::Create("Main Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(3.6f);
    auto config = std::make_shared<Configs::Page::ColoringPageConfig>();
    config->regionTexture = Texture2D::LoadFromFile(AssetRoot::Path("cars/racer/regions.png"));
    config->outlineTexture = Texture2D::LoadFromFile(AssetRoot::Path("cars/racer/outline.png"));
    config->paintSprite = Sprite::Create(Texture2D::LoadFromFile(AssetRoot::Path("cars/racer/paint.png")));
    auto brushes = content::MakePaintBrushes();
    auto page = content::MakePaintPage(config, brushes.brush, cam, {1, 1, 1, 1});
    auto* outline = GameObject::Create("Outline")->AddComponent<SpriteRenderer>();
    outline->SetSprite(Sprite::Create(config->outlineTexture));
    outline->SetSortingOrder(10);
    mw.Step();
    page.backLayer->SetSprite(config->paintSprite);
    page.backLayer->SetPageConfig(config);
    auto& d = page.backLayer->GetDrawer();
    std::vector<double> frames;
    int i = 0;
    // The finger runs along the red body at 1000 px/s (about 17 px a frame), back and forth.
    auto at = [](int k) {
        const float u = static_cast<float>(k % 60) / 60.0f;
        const float x = -140.0f + 300.0f * (k / 60 % 2 ? 1 - u : u);
        return Vector2{x, -60.0f + 10.0f * std::sin(static_cast<float>(k) * 0.3f)};
    };
    d.BeginLine(page.lineConfig, 0, at(0));
    for (auto _ : state) {
        auto t0 = WallClock::now();
        d.ContinueLine(0, at(++i));
        GraphicsDevice::ClearScreen({0.8f, 0.9f, 1, 1});
        mw.Step();
        GraphicsDevice::Finish();
        frames.push_back(Seconds(t0, WallClock::now()) * 1e3);
    }
    d.EndLine(0, at(i));
    std::sort(frames.begin(), frames.end());
    state.counters["frame_ms_median"] = frames[frames.size() / 2];
    state.counters["frame_ms_p95"] = frames[frames.size() * 95 / 100];
    state.counters["frame_ms_max"] = frames.back();
    Debug::ResetToDefault();
}
BENCHMARK(BM_OursFrameWithStroke)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef DD_HAVE_LIBMYPAINT
// ---- libmypaint 1.6, the same workloads
void BM_MypaintDab(benchmark::State& state) {
    const float r = static_cast<float>(state.range(0));
    MyPaintFixedTiledSurface* fs = mypaint_fixed_tiled_surface_new(kW, kH);
    MyPaintSurface* s = mypaint_fixed_tiled_surface_interface(fs);
    float x = r, y = r;
    const int batch = 100;
    long long dabs = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = WallClock::now();
        mypaint_surface_begin_atomic(s);
        for (int k = 0; k < batch; ++k) {
            mypaint_surface_draw_dab(s, x, y, r, 1, 0, 0, 1.0f, 0.8f, 1.0f, 1.0f, 0, 0, 0);
            x += r / 2;
            if (x > kW - r) {
                x = r;
                y += r;
                if (y > kH - r) y = r;
            }
        }
        MyPaintRectangle roi;
        mypaint_surface_end_atomic(s, &roi);
        seconds += Seconds(t0, WallClock::now());
        dabs += batch;
    }
    state.counters["ns_per_dab"] = seconds / static_cast<double>(dabs) * 1e9;
    mypaint_surface_unref(s);
}
BENCHMARK(BM_MypaintDab)->Arg(8)->Arg(32)->Arg(50)->Iterations(400)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MypaintStroke(benchmark::State& state) {
    long long points = 0;
    double seconds = 0;
    for (auto _ : state) {
        MyPaintFixedTiledSurface* fs = mypaint_fixed_tiled_surface_new(kW, kH);
        MyPaintSurface* s = mypaint_fixed_tiled_surface_interface(fs);
        MyPaintBrush* b = mypaint_brush_new();
        mypaint_brush_from_defaults(b);
        mypaint_brush_set_base_value(b, MYPAINT_BRUSH_SETTING_RADIUS_LOGARITHMIC, std::log(50.0f));
        mypaint_brush_set_base_value(b, MYPAINT_BRUSH_SETTING_DABS_PER_ACTUAL_RADIUS, 2.0f);
        mypaint_brush_set_base_value(b, MYPAINT_BRUSH_SETTING_COLOR_S, 1.0f);
        mypaint_brush_set_base_value(b, MYPAINT_BRUSH_SETTING_COLOR_V, 1.0f);
        mypaint_brush_new_stroke(b);
        auto t0 = WallClock::now();
        const int n = 5001;
        for (int i = 0; i < n; ++i) {
            mypaint_surface_begin_atomic(s);
            Vector2 p = Serpentine(i * 2.0);
            mypaint_brush_stroke_to(b, s, p.x + kW / 2.0f, p.y + kH / 2.0f, 1.0f, 0, 0, 0.002);
            MyPaintRectangle roi;
            mypaint_surface_end_atomic(s, &roi);
        }
        seconds += Seconds(t0, WallClock::now());
        points += n;
        mypaint_brush_unref(b);
        mypaint_surface_unref(s);
    }
    state.counters["ns_per_point"] = seconds / static_cast<double>(points) * 1e9;
    state.counters["ms_per_stroke"] = seconds / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(BM_MypaintStroke)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MypaintReadBack(benchmark::State& state) {
    MyPaintFixedTiledSurface* fs = mypaint_fixed_tiled_surface_new(kW, kH);
    MyPaintTiledSurface* ts = reinterpret_cast<MyPaintTiledSurface*>(fs);
    std::vector<uint8_t> out(static_cast<size_t>(kW) * kH * 4);
    const int T = MYPAINT_TILE_SIZE;
    for (auto _ : state) {
        for (int ty = 0; ty < kH / T; ++ty)
            for (int tx = 0; tx < kW / T; ++tx) {
                MyPaintTileRequest req;
                mypaint_tile_request_init(&req, 0, tx, ty, TRUE);
                mypaint_tiled_surface_tile_request_start(ts, &req);
                for (int y = 0; y < T; ++y) {
                    const uint16_t* src = req.buffer + y * T * 4;
                    uint8_t* dst = &out[(static_cast<size_t>(ty * T + y) * kW + static_cast<size_t>(tx * T)) * 4];
                    for (int i = 0; i < T * 4; ++i) dst[i] = static_cast<uint8_t>((src[i] * 255u + (1u << 14)) >> 15);
                }
                mypaint_tiled_surface_tile_request_end(ts, &req);
            }
        benchmark::DoNotOptimize(out.data());
    }
    mypaint_surface_unref(mypaint_fixed_tiled_surface_interface(fs));
}
BENCHMARK(BM_MypaintReadBack)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

namespace {
// The filter passes alone, with the render submission: the same strokes with the page camera switched off,
// so frames only recycle the meshes. The CPU time of as many frames without a stroke is subtracted, and the
// thread's clock is read around whole strokes only (reading it costs about as much as a small pass).
void BM_OursStrokeWithoutDrawing(benchmark::State& state) {
    const int brushIndex = static_cast<int>(state.range(0));
    const double step = static_cast<double>(state.range(1));
    Rig rig;
    rig.page.renderCamera->SetEnabled(false);
    auto brush = BrushByIndex(rig.brushes, brushIndex);
    auto counter = rig.Instrument(*brush);
    rig.page.lineConfig->brush = brush;
    const int points = static_cast<int>(10000 / step) + 1;
    double cpu = 0;
    long long swatches = 0, inputs = 0;
    for (auto _ : state) {
        auto& d = rig.drawer();
        const long long before = counter->count;
        const double f0 = ThreadSeconds();
        for (int i = 0; i < points; ++i) rig.mw.Step();
        const double framesOnly = ThreadSeconds() - f0;
        const double c0 = ThreadSeconds();
        for (int i = 0; i < points; ++i) {
            Vector2 p = Serpentine(i * step);
            if (i == 0)
                d.BeginLine(rig.page.lineConfig, 0, p);
            else if (i == points - 1)
                d.EndLine(0, p);
            else
                d.ContinueLine(0, p);
            rig.mw.Step();
        }
        cpu += ThreadSeconds() - c0 - framesOnly;
        inputs += points;
        swatches += counter->count - before;
    }
    state.SetLabel(kBrushNames[brushIndex]);
    state.counters["cpu_ns_per_point"] = cpu / static_cast<double>(inputs) * 1e9;
    state.counters["cpu_ns_per_swatch"] = cpu / static_cast<double>(swatches) * 1e9;
}
BENCHMARK(BM_OursStrokeWithoutDrawing)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {2, 20}})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
