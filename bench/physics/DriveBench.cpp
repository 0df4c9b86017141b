// What the engine's physics costs over raw Box2D on the driving level's workload: a car (3x1 m chassis,
// r = 0.5 m wheels on wheel joints, 4 Hz / 0.7 suspension, motors at -600°/s with 6000 N·m) on 10 blocks of
// 150 m of chain ground (a vertex every 0.5 m) with 30 dynamic 0.4 m boxes in its way, 60 s at 50 Hz with
// 8 velocity / 3 position iterations. The engine runs whole frames of a World (one fixed step each); raw
// Box2D runs b2World::Step on the same world built by hand.
//
//   BM_DriveRaw / BM_DriveEngine: microseconds per step (us_per_step), each on its own.
//   BM_DrivePaired: both in every iteration, alternating which goes first; ratio = engine / raw, and
//   path_diff_m = how far apart the two cars ended (0: the engine built the very same Box2D world).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace {

constexpr int kSteps = 3000;
constexpr int kBoxes = 30;
constexpr float kDt = 1.0f / 50.0f;
constexpr int kBlocks = 10;
constexpr float kBlockLength = 150.0f, kSpacing = 0.5f;
constexpr float kStartX = 5.0f, kWheelR = 0.5f, kWheelDx = 1.1f, kWheelDy = -0.6f;
constexpr float kMotorDeg = -600.0f, kMotorTorque = 6000.0f, kHz = 4.0f, kDamping = 0.7f;
constexpr float kPi = 3.14159265358979f;

float GroundHeight(float x) { return 1.0f * std::sin(2 * kPi * x / 50) + 0.3f * std::sin(2 * kPi * x / 13); }
float ChassisY() { return GroundHeight(kStartX) + kWheelR - kWheelDy + 0.1f; }
float BoxX(int i) { return 20.0f + 10.0f * static_cast<float>(i); }

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// ---------------------------------------------------------------------------------------------- raw Box2D

struct RawDrive {
    b2World world{b2Vec2(0, -9.81f)};
    b2Body* chassis = nullptr;

    RawDrive() {
        for (int blk = 0; blk < kBlocks; ++blk) {
            float x0 = kBlockLength * static_cast<float>(blk);
            int n = static_cast<int>(kBlockLength / kSpacing) + 1;
            // Box2D 2.4 chains are solid on the right of their direction: right to left faces up.
            std::vector<b2Vec2> v(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                float x = x0 + kBlockLength - kSpacing * static_cast<float>(i);
                v[static_cast<size_t>(i)].Set(x, GroundHeight(x));
            }
            float xPrev = x0 + kBlockLength + kSpacing, xNext = x0 - kSpacing;
            b2ChainShape chain;
            chain.CreateChain(v.data(), n, {xPrev, GroundHeight(xPrev)}, {xNext, GroundHeight(xNext)});
            b2BodyDef bd;
            b2FixtureDef fd;
            fd.shape = &chain;
            fd.friction = 0.9f;
            world.CreateBody(&bd)->CreateFixture(&fd);
        }
        b2BodyDef cbd;
        cbd.type = b2_dynamicBody;
        cbd.position.Set(kStartX, ChassisY());
        chassis = world.CreateBody(&cbd);
        b2PolygonShape box;
        box.SetAsBox(1.5f, 0.5f);
        b2FixtureDef cfd;
        cfd.shape = &box;
        cfd.density = 1;
        cfd.friction = 0.2f;
        chassis->CreateFixture(&cfd);
        for (float dx : {-kWheelDx, kWheelDx}) {
            b2BodyDef wbd;
            wbd.type = b2_dynamicBody;
            wbd.position.Set(kStartX + dx, ChassisY() + kWheelDy);
            b2Body* wheel = world.CreateBody(&wbd);
            b2CircleShape circle;
            circle.m_radius = kWheelR;
            b2FixtureDef wfd;
            wfd.shape = &circle;
            wfd.density = 1;
            wfd.friction = 0.9f;
            wheel->CreateFixture(&wfd);
            b2WheelJointDef jd;
            jd.Initialize(chassis, wheel, wheel->GetPosition(), b2Vec2(0, 1));
            jd.enableMotor = true;
            jd.motorSpeed = kMotorDeg * (kPi / 180);
            jd.maxMotorTorque = kMotorTorque;
            b2LinearStiffness(jd.stiffness, jd.damping, kHz, kDamping, chassis, wheel);
            world.CreateJoint(&jd);
        }
        for (int i = 0; i < kBoxes; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.position.Set(BoxX(i), GroundHeight(BoxX(i)) + 0.35f);
            b2PolygonShape s;
            s.SetAsBox(0.2f, 0.2f);
            b2FixtureDef fd;
            fd.shape = &s;
            fd.density = 1;
            fd.friction = 0.6f;
            world.CreateBody(&bd)->CreateFixture(&fd);
        }
    }
    void Step() { world.Step(kDt, 8, 3); }
    float x() const { return chassis->GetPosition().x; }
};

// ---------------------------------------------------------------------------------------------- the engine

struct EngineDrive {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>(clock);
    engine::Rigidbody2D* chassis = nullptr;

    EngineDrive() {
        using namespace engine;
        for (int blk = 0; blk < kBlocks; ++blk) {
            float x0 = kBlockLength * static_cast<float>(blk);
            int n = static_cast<int>(kBlockLength / kSpacing) + 1;
            std::vector<Vector2> pts;
            for (int i = 0; i < n; ++i) {
                float x = x0 + kSpacing * static_cast<float>(i);
                pts.push_back({x, GroundHeight(x)});
            }
            auto* edge = GameObject::Create("Ground")->AddComponent<EdgeCollider2D>();
            edge->SetPoints(std::move(pts));
            edge->SetAdjacentStartPoint(true, {x0 - kSpacing, GroundHeight(x0 - kSpacing)});
            float xe = x0 + kBlockLength + kSpacing;
            edge->SetAdjacentEndPoint(true, {xe, GroundHeight(xe)});
            edge->SetMaterial({0.9f, 0});
        }
        // The ground's static bodies now, so Box2D lists every body in the raw world's order (its solver
        // visits them in that order; a different order is a different, equally valid, simulation).
        Physics2D::SyncTransforms();
        auto* car = GameObject::Create("Car");
        car->transform()->SetPosition({kStartX, ChassisY(), 0});
        auto* body = car->AddComponent<BoxCollider2D>();
        body->SetSize({3, 1});
        body->SetMaterial({0.2f, 0});
        chassis = car->AddComponent<Rigidbody2D>();
        chassis->SetAngularDrag(0);
        for (float dx : {-kWheelDx, kWheelDx}) {
            auto* wheel = GameObject::Create("Wheel");
            wheel->transform()->SetPosition({kStartX + dx, ChassisY() + kWheelDy, 0});
            auto* circle = wheel->AddComponent<CircleCollider2D>();
            circle->SetRadius(kWheelR);
            circle->SetMaterial({0.9f, 0});
            auto* wrb = wheel->AddComponent<Rigidbody2D>();
            wrb->SetAngularDrag(0);
            auto* joint = car->AddComponent<WheelJoint2D>();
            joint->SetConnectedBody(wrb);
            joint->SetAnchor({dx, kWheelDy});
            joint->SetSuspension({kDamping, kHz, 90});
            joint->SetMotor({kMotorDeg, kMotorTorque});
            joint->SetUseMotor(true);
        }
        for (int i = 0; i < kBoxes; ++i) {
            auto* box = GameObject::Create("Box");
            box->transform()->SetPosition({BoxX(i), GroundHeight(BoxX(i)) + 0.35f, 0});
            auto* c = box->AddComponent<BoxCollider2D>();
            c->SetSize({0.4f, 0.4f});
            c->SetMaterial({0.6f, 0});
            box->AddComponent<Rigidbody2D>()->SetAngularDrag(0);
        }
    }
    void Step() {
        clock->Advance(kDt);
        world->Frame();
    }
    float x() const { return chassis->position().x; }
};

template <class Drive>
double Run(Drive& d) {
    auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) d.Step();
    return Seconds(Clock::now() - t0);
}

template <class Drive>
void BM_Drive(benchmark::State& state) {
    double total = 0, x = 0;
    for (auto _ : state) {
        auto d = std::make_unique<Drive>();
        double t = Run(*d);
        total += t;
        x = d->x();
        state.SetIterationTime(t);
    }
    state.counters["us_per_step"] = total * 1e6 / (static_cast<double>(state.iterations()) * kSteps);
    state.counters["distance_m"] = x - kStartX;
}

void BM_DrivePaired(benchmark::State& state) {
    double raw = 0, eng = 0, pathDiff = 0;
    bool engineFirst = false;
    for (auto _ : state) {
        auto r = std::make_unique<RawDrive>();
        auto e = std::make_unique<EngineDrive>();
        double tr, te;
        if (engineFirst) {
            te = Run(*e);
            tr = Run(*r);
        } else {
            tr = Run(*r);
            te = Run(*e);
        }
        engineFirst = !engineFirst;
        raw += tr;
        eng += te;
        pathDiff = std::fabs(e->x() - r->x());  // 0 when both ran the very same simulation
        state.SetIterationTime(tr + te);
        if (e->world->lastFixedSteps() != 1) state.SkipWithError("each engine frame must run exactly one fixed step");
    }
    const double steps = static_cast<double>(state.iterations()) * kSteps;
    state.counters["raw_us_per_step"] = raw * 1e6 / steps;
    state.counters["engine_us_per_step"] = eng * 1e6 / steps;
    state.counters["ratio"] = eng / raw;
    state.counters["path_diff_m"] = pathDiff;
}

}  // namespace

BENCHMARK(BM_Drive<RawDrive>)->Name("BM_DriveRaw")->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Drive<EngineDrive>)->Name("BM_DriveEngine")->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_DrivePaired)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
