// The renderer's cost under llvmpipe at 1280x720: a scene of 200 sprites (64x64 pixels, one texture, in
// sorted order) and 50 interface images on an overlay canvas against a minimal GL program that draws the
// same 250 quads with one texture in one draw call;
// the CPU time spent culling, sorting and batching; heap allocations per frame once the scene is steady.
//
//   build/bench/bench_RenderBench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720, kSprites = 200, kImages = 50, kQuadPixels = 64;

HeadlessHost& Context() {
    static HeadlessHost host(1.0 / 60.0, kWidth, kHeight);
    return host;
}

std::shared_ptr<Texture2D> Picture() {
    auto t = std::make_shared<Texture2D>(kQuadPixels, kQuadPixels);
    for (int y = 0; y < kQuadPixels; ++y)
        for (int x = 0; x < kQuadPixels; ++x) {
            int dx = x - kQuadPixels / 2, dy = y - kQuadPixels / 2;
            bool in = dx * dx + dy * dy < (kQuadPixels / 2) * (kQuadPixels / 2);
            t->SetPixel32(x, y, Color32{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 200, static_cast<uint8_t>(in ? 230 : 0)});
        }
    t->Apply();
    return t;
}

// Where the quads go, the same for the engine and for raw GL: pixel positions of their lower-left corners.
std::vector<std::pair<float, float>> Placement() {
    Random::InitState(5);
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i < kSprites + kImages; ++i)
        p.emplace_back(Random::Range(0.0f, static_cast<float>(kWidth - kQuadPixels)),
                       Random::Range(0.0f, static_cast<float>(kHeight - kQuadPixels)));
    return p;
}

struct SpinSprite : Behaviour {
    void Update() override { transform()->Rotate({0, 0, 1}); }
};

struct EngineScene {
    explicit EngineScene(bool moving) : clock(std::make_shared<ManualClock>()), world(clock) {
        Context();
        auto* camGo = GameObject::Create("Camera");
        camGo->transform()->SetPosition({kWidth / 200.0f, kHeight / 200.0f, -10});  // 100 pixels a unit
        camera = camGo->AddComponent<Camera>();
        camera->SetOrthographicSize(kHeight / 200.0f);
        auto sprite = Sprite::Create(Picture(), 100.0f);
        auto spots = Placement();
        for (int i = 0; i < kSprites; ++i) {
            auto* go = GameObject::Create("Sprite");
            go->transform()->SetPosition({(spots[static_cast<size_t>(i)].first + kQuadPixels / 2) / 100.0f,
                                          (spots[static_cast<size_t>(i)].second + kQuadPixels / 2) / 100.0f, 0});
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->SetSprite(sprite);
            sr->SetSortingOrder(i % 7);  // real sorting work, one texture: one batch
            if (moving) go->AddComponent<SpinSprite>();
        }
        // The interface: an overlay canvas in screen pixels with the rest of the placements as images.
        auto* canvasGo = GameObject::Create("Canvas");
        canvasGo->AddComponent<RectTransform>();
        canvasGo->AddComponent<Canvas>();
        for (int i = kSprites; i < kSprites + kImages; ++i) {
            auto* go = canvasGo->AddChild("Image");
            auto* rt = go->AddComponent<RectTransform>();
            rt->SetAnchors({0, 0}, {0, 0});
            rt->SetPivot({0, 0});
            rt->SetSizeDelta({static_cast<float>(kQuadPixels), static_cast<float>(kQuadPixels)});
            rt->SetAnchoredPosition({spots[static_cast<size_t>(i)].first, spots[static_cast<size_t>(i)].second});
            go->AddComponent<Image>()->SetSprite(sprite);
        }
        for (int i = 0; i < 5; ++i) Step();  // settle: buffers grown, programs compiled
    }
    void Step() {
        clock->Advance(1.0 / 60.0);
        world.Frame();
        GraphicsDevice::Finish();
    }
    const RenderStats& stats() { return RenderPipeline::Of(world).stats(); }
    std::shared_ptr<ManualClock> clock;
    World world;
    Camera* camera = nullptr;
};

// The least a GL program can do for the same picture: one program, one texture, one static buffer, one draw.
struct RawScene {
    RawScene() {
        Context();
        const char* vs = R"(#version 300 es
            in vec2 a_pos; in vec2 a_uv; out vec2 v_uv;
            void main() { v_uv = a_uv; gl_Position = vec4(a_pos, 0.0, 1.0); })";
        const char* fs = R"(#version 300 es
            precision highp float; uniform sampler2D u_tex; in vec2 v_uv; out vec4 o;
            void main() { vec4 c = texture(u_tex, v_uv); c.rgb *= c.a; o = c; })";
        auto compile = [](GLenum type, const char* src) {
            GLuint s = glCreateShader(type);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            return s;
        };
        program = glCreateProgram();
        GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
        glAttachShader(program, v);
        glAttachShader(program, f);
        glBindAttribLocation(program, 0, "a_pos");
        glBindAttribLocation(program, 1, "a_uv");
        glLinkProgram(program);
        glDeleteShader(v);
        glDeleteShader(f);
        auto pic = Picture();
        glGenTextures(1, &texture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kQuadPixels, kQuadPixels, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pic->GetRawTextureData().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        std::vector<float> vert;
        std::vector<uint16_t> idx;
        for (auto [x, y] : Placement()) {
            float x0 = x / kWidth * 2 - 1, y0 = y / kHeight * 2 - 1;
            float x1 = (x + kQuadPixels) / kWidth * 2 - 1, y1 = (y + kQuadPixels) / kHeight * 2 - 1;
            auto base = static_cast<uint16_t>(vert.size() / 4);
            vert.insert(vert.end(), {x0, y0, 0, 0, x0, y1, 0, 1, x1, y1, 1, 1, x1, y0, 1, 0});
            idx.insert(idx.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                   static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3), base});
        }
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vert.size() * sizeof(float)), vert.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
        glBindVertexArray(0);
        indexCount = static_cast<GLsizei>(idx.size());
        GraphicsDevice::InvalidateState();
    }
    ~RawScene() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
        glDeleteTextures(1, &texture);
        glDeleteProgram(program);
        GraphicsDevice::InvalidateState();
    }
    void Step() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.2f, 0.3f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(vao);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
        glBindVertexArray(0);
        glFinish();
    }
    GLuint program = 0, texture = 0, vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

using SteadyClock = std::chrono::steady_clock;

}  // namespace

// Each iteration renders one engine frame and one raw-GL frame, timed separately, so both see the same
// machine load; ratio = engine / raw is the engine's overhead. Arg 1: every sprite turns each frame.
static void BM_FrameVsRawGL(benchmark::State& state) {
    Debug::ClearSinks();
    bool moving = state.range(0) != 0;
    RawScene raw;
    EngineScene scene(moving);
    double engineSeconds = 0, rawSeconds = 0;
    int drawCalls = 0;
    bool engineFirst = true;
    auto timed = [](auto&& fn) {
        auto t0 = SteadyClock::now();
        fn();
        return std::chrono::duration<double>(SteadyClock::now() - t0).count();
    };
    for (auto _ : state) {
        // Taking turns at going first keeps either side from always finding llvmpipe's threads warm.
        auto engineFrame = [&] { engineSeconds += timed([&] { scene.Step(); }); };
        auto rawFrame = [&] {
            rawSeconds += timed([&] { raw.Step(); });
            GraphicsDevice::InvalidateState();
        };
        if (engineFirst) {
            engineFrame();
            rawFrame();
        } else {
            rawFrame();
            engineFrame();
        }
        engineFirst = !engineFirst;
        drawCalls = scene.stats().drawCalls;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineSeconds / n * 1e3;
    state.counters["raw_gl_ms"] = rawSeconds / n * 1e3;
    state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
    state.counters["draw_calls"] = drawCalls;
    Debug::ResetToDefault();
}
BENCHMARK(BM_FrameVsRawGL)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU time per frame in the render pass's own work: culling and sorting, then building batches and issuing
// the draws (GL calls queue work for llvmpipe's threads; the rasterising itself is not in these numbers).
static void BM_SortAndBatchCpu(benchmark::State& state) {
    Debug::ClearSinks();
    EngineScene scene(state.range(0) != 0);
    double sort = 0, draw = 0;
    for (auto _ : state) {
        scene.Step();
        sort += scene.stats().sortSeconds;
        draw += scene.stats().drawSeconds;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["sort_us"] = sort / n * 1e6;
    state.counters["batch_us"] = draw / n * 1e6;
    Debug::ResetToDefault();
}
BENCHMARK(BM_SortAndBatchCpu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Heap allocations through operator new per frame in the steady 200-sprite scene (all frame phases).
static void BM_AllocationsPerSteadyFrame(benchmark::State& state) {
    Debug::ClearSinks();
    EngineScene scene(state.range(0) != 0);
    long long before = bench_support::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        scene.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(frames);
    Debug::ResetToDefault();
}
BENCHMARK(BM_AllocationsPerSteadyFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
