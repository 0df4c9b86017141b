// Particle simulation in game time: emission by rate and bursts, lifetimes, stopping, gravity, shapes,
// the particle cap and repeatability from a seed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Steps a particle system through game time and checks counts, positions and velocities without
// drawing. A world comes first, then a system from this helper, whose single values make all its
// particles alike; a test adds bursts, shapes or ranges and then either steps the world, 60 steps
// to a second, or calls Emit to get particles at once. Expected counts follow from the steps
// taken, so a change in their number moves later checks too.
ParticleSystem* MakeSystem(float rate, float lifetime) {
    auto* ps = GameObject::Create("Particles")->AddComponent<ParticleSystem>();
    ps->main().startLifetime = lifetime;
    ps->main().startSpeed = 1.0f;
    ps->emission().rateOverTime = rate;
    return ps;
}

TEST(ParticleSystemSim, RateOverTimeAndBurstsEveryCycle) {
    testing_support::TestWorld tw;
    // Particles that live 100 seconds cannot die during the test, so the count equals the number
    // emitted. The margin of 1 allows for where a step falls between two emissions.
    auto* steady = MakeSystem(10, 100);
    tw.Step(60);  // one second
    EXPECT_TRUE(steady->isPlaying());
    EXPECT_NEAR(steady->particleCount(), 10, 1);
    tw.Step(60);
    EXPECT_NEAR(steady->particleCount(), 20, 1);

    auto* bursts = MakeSystem(0, 100);
    bursts->main().duration = 1.0f;
    bursts->emission().bursts.push_back({0.5f, 7});
    tw.Step(27);  // 0.45 s
    EXPECT_EQ(bursts->particleCount(), 0);
    tw.Step(6);  // past 0.5 s
    EXPECT_EQ(bursts->particleCount(), 7);
    // 93 steps are 1.55 s. Cycles last 1 s, so the burst set for 0.5 s has fired at 0.5 and at
    // 1.5.
    tw.Step(60);  // the loop's second cycle fires it again at 1.5 s
    EXPECT_EQ(bursts->particleCount(), 14);
}

TEST(ParticleSystemSim, LifetimesStopsAndTheEndOfANonLoopingSystem) {
    testing_support::TestWorld tw;
    auto* once = MakeSystem(0, 0.5f);
    once->main().loop = false;
    once->main().duration = 0.2f;
    once->emission().bursts.push_back({0.0f, 5});
    tw.Step(1);
    EXPECT_EQ(once->particleCount(), 5);
    EXPECT_TRUE(once->isPlaying());
    // 21 steps in all: past the 0.2 s of emission but short of the 0.5 s lifetime. The next 12
    // bring it to 0.55 s.
    tw.Step(20);  // 0.35 s: no longer emitting, particles still alive
    EXPECT_FALSE(once->isEmitting());
    EXPECT_TRUE(once->IsAlive());
    EXPECT_EQ(once->particleCount(), 5);
    tw.Step(12);  // past their 0.5 s
    EXPECT_EQ(once->particleCount(), 0);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(once->isStopped());

    auto* stream = MakeSystem(30, 10);
    tw.Step(30);
    int count = stream->particleCount();
    EXPECT_GT(count, 10);
    // isPlaying() turns false at once although particles are still alive, unlike IsAlive() above.
    // With a 10 s lifetime none die in the next half second, so the count must hold still.
    stream->Stop();
    EXPECT_FALSE(stream->isPlaying());
    tw.Step(30);
    EXPECT_EQ(stream->particleCount(), count) << "stopping leaves the live particles to finish";
    stream->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(stream->particleCount(), 0);
    stream->Play();
    tw.Step(30);
    EXPECT_GT(stream->particleCount(), 10);
}

TEST(ParticleSystemSim, GameTimeGravityAndTheCap) {
    testing_support::TestWorld tw;
    auto* ps = MakeSystem(0, 100);
    ps->main().gravityModifier = 1.0f;
    ps->main().startSpeed = 0.0f;
    ps->main().maxParticles = 3;
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 3) << "no more than maxParticles";
    tw.Step(30);
    // The start speed is 0, so gravity alone makes the velocity: 30 steps are 0.5 s, giving -9.81
    // * 0.5 = -4.905.
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);
    float y = ps->particles()[0].position.y;
    Time::SetTimeScale(0);
    tw.Step(30);
    EXPECT_EQ(ps->particles()[0].position.y, y) << "time scale 0 stops the simulation";
    ps->main().useUnscaledTime = true;
    tw.Step(1);
    EXPECT_LT(ps->particles()[0].position.y, y) << "unless it runs on unscaled time";
    // Time runs again before the pause, so a particle that stays put is held by Pause() and not by
    // a stopped clock.
    Time::SetTimeScale(1);
    ps->Pause();
    y = ps->particles()[0].position.y;
    tw.Step(5);
    EXPECT_EQ(ps->particles()[0].position.y, y);
    EXPECT_TRUE(ps->isPaused());
}

TEST(ParticleSystemSim, ShapesInTheObjectsPlane) {
    testing_support::TestWorld tw;
    auto* cone = MakeSystem(0, 100);
    cone->shape().angle = 20;
    cone->shape().radius = 0.5f;
    cone->Emit(200);
    for (const auto& p : cone->particles()) {
        EXPECT_LE(std::fabs(p.position.x), 0.5f + 1e-4f);
        // x comes first so that the angle is measured from +y: a particle going straight up gives
        // 0.
        float angle = std::atan2(p.velocity.x, p.velocity.y) * Mathf::Rad2Deg;
        EXPECT_LE(std::fabs(angle), 20.0f + 1e-3f) << "within the cone around +y";
    }
    auto* ring = MakeSystem(0, 100);
    // In world space, positions include the object's own, so its (5, 5) is subtracted below to get
    // the offset from the centre.
    ring->main().simulationSpace = ParticleSystemSimulationSpace::World;
    ring->transform()->SetPosition({5, 5, 0});
    ring->shape().shapeType = ParticleSystemShapeType::Circle;
    ring->shape().radius = 2;
    ring->shape().radiusThickness = 0;  // from the edge
    ring->Emit(50);
    for (const auto& p : ring->particles()) {
        Vector3 d = p.position - Vector3{5, 5, 0};
        EXPECT_NEAR(d.magnitude(), 2.0f, 1e-3f);
        // Two unit vectors have a dot product of 1 when they point the same way, so each particle
        // leaves straight away from the centre.
        EXPECT_NEAR(Vector3::Dot(d.normalized(), p.velocity.normalized()), 1.0f, 1e-3f) << "outwards";
    }
}

TEST(ParticleSystemSim, TheSameSeedGivesTheSameParticles) {
    auto run = [](uint32_t seed) {
        testing_support::TestWorld tw;
        Random::InitState(seed);
        auto* ps = MakeSystem(25, 3);
        ps->main().startSpeed = {1.0f, 3.0f};
        ps->main().startSize = {0.1f, 0.5f};
        ps->shape().angle = 40;
        tw.Step(90);
        // Plain numbers are copied out because the particles end with the world when the lambda
        // returns.
        std::vector<float> out;
        for (const auto& p : ps->particles()) out.insert(out.end(), {p.position.x, p.position.y, p.size});
        return out;
    };
    auto a = run(99), b = run(99), c = run(100);
    // Two empty lists would also be equal, so this makes sure there is something to compare.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
