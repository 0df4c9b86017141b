#pragma once
// Particles simulated on the CPU in game time (standing still at time scale 0 unless main().useUnscaledTime)
// and drawn as one batch of camera-facing quads in the XY plane. Every random choice comes from
// engine::Random, so a seeded run repeats exactly.
//
// Shapes are 2D, in the object's XY plane: a cone emits upwards (+y) within angle degrees of the axis, from
// a base segment radius wide; a circle emits outwards from inside a circle of radius (from its edge when
// radiusThickness is 0). shape().rotation turns the shape about z.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Texture;

// A constant, or a value picked evenly between two constants per particle.
struct MinMaxCurve {
    float min = 0, max = 0;
    MinMaxCurve() = default;
    MinMaxCurve(float v) : min(v), max(v) {}  // NOLINT: a plain number is a constant
    MinMaxCurve(float a, float b) : min(a), max(b) {}
    float Pick() const;
    float constant() const { return max; }
};

// A colour, or one picked between two colours per particle.
struct MinMaxGradient {
    Color min = Color::white(), max = Color::white();
    MinMaxGradient() = default;
    MinMaxGradient(Color c) : min(c), max(c) {}  // NOLINT
    MinMaxGradient(Color a, Color b) : min(a), max(b) {}
    Color Pick() const;
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Cone, Circle };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

struct ParticleBurst {
    float time = 0;
    int count = 1;
    int cycles = 1;        // how many times it fires
    float interval = 0.01f;  // seconds between cycles
};

class ParticleSystem final : public Renderer {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        MinMaxCurve startDelay = 0.0f;
        MinMaxCurve startLifetime = 5.0f;
        MinMaxCurve startSpeed = 5.0f;
        MinMaxCurve startSize = 1.0f;
        MinMaxCurve startRotation = 0.0f;  // degrees
        MinMaxGradient startColor;
        float gravityModifier = 0.0f;  // times 9.81 units/s² downwards
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        bool playOnAwake = true;
        int maxParticles = 1000;
        bool useUnscaledTime = false;
        float simulationSpeed = 1.0f;
    };
    struct EmissionModule {
        bool enabled = true;
        MinMaxCurve rateOverTime = 10.0f;  // particles a second
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25.0f;
        float radius = 1.0f;
        float radiusThickness = 1.0f;  // 0: from the edge only, 1: from the whole area
        float arc = 360.0f;            // circle: the part of the circle used, degrees from +x
        float rotation = 0.0f;         // degrees about z
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color start = Color::white(), end = Color::white();  // multiplied with the start colour
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float start = 1.0f, end = 1.0f;  // multipliers of the start size
    };
    struct RotationOverLifetimeModule {
        bool enabled = false;
        MinMaxCurve angularVelocity = 0.0f;  // degrees a second
    };
    struct Particle {
        Vector3 position, velocity;
        float age = 0, lifetime = 1, size = 1, rotation = 0, angularVelocity = 0;
        Color32 color;
    };

    MainModule& main() { return main_; }
    EmissionModule& emission() { return emission_; }
    ShapeModule& shape() { return shape_; }
    ColorOverLifetimeModule& colorOverLifetime() { return colorOverLifetime_; }
    SizeOverLifetimeModule& sizeOverLifetime() { return sizeOverLifetime_; }
    RotationOverLifetimeModule& rotationOverLifetime() { return rotationOverLifetime_; }

    // The picture of one particle (a soft round dot when none).
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }

    void Play();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause();
    void Clear();
    // Emits now, whatever the emission module says.
    void Emit(int count);
    // Advances the simulation by t seconds (in steps of at most 1/30 s).
    void Simulate(float t);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void Update() override;

    Bounds bounds() const override { return bounds_; }
    void Draw(RenderContext& ctx) override;
    bool hasContent() const override { return !particles_.empty(); }

private:
    void Step(float dt);
    void EmitOne();
    void UpdateBounds();
    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    ColorOverLifetimeModule colorOverLifetime_;
    SizeOverLifetimeModule sizeOverLifetime_;
    RotationOverLifetimeModule rotationOverLifetime_;
    std::shared_ptr<Texture> texture_;
    std::vector<Particle> particles_;
    std::vector<int> burstFired_;
    float time_ = 0, delay_ = 0, emitCredit_ = 0;
    bool playing_ = false, paused_ = false, emitting_ = false, fresh_ = false;
    Bounds bounds_;
};

}  // namespace engine
