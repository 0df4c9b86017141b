/*
 * Advances particles in time steps and turns each live one into a quad for the batch. Update and
 * Simulate both go through Step, which emits what is due, ages and removes particles, moves the
 * rest and refreshes the bounds; Emit adds particles outside that schedule. Play only sets flags,
 * and the first Step after it reads the start delay and the bursts. Stopping ends emission, while
 * particles left alive go on ageing in later steps. Draw changes nothing in the simulation.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/internal/RenderInternal.h"

namespace engine {

// Equal ends return at once without drawing a random number, so turning a constant into a range
// shifts every later value of a seeded run.
float MinMaxCurve::Pick() const { return min == max ? max : Random::Range(min, max); }

Color MinMaxGradient::Pick() const {
    if (min == max) return max;
    // One random number serves all the channels, so the result lies on the straight line between
    // the two colours.
    return Color::LerpUnclamped(min, max, Random::value());
}

void ParticleSystem::Awake() {
    if (main_.playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Resuming keeps the cycle time, the burst counts and the emission credit; only a real start
    // resets them.
    if (paused_) {
        paused_ = false;
        return;
    }
    // A non-looping system that has finished emitting but still has particles passes this test, so
    // it starts a new cycle with the old particles still flying.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    fresh_ = true;  // the modules are read at the first step, so code may set them up after Play
    time_ = 0;
    emitCredit_ = 0;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    paused_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    UpdateBounds();
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() {
    particles_.clear();
    UpdateBounds();
}

void ParticleSystem::Emit(int count) {
    // Room for the full limit is taken once, so later emission does not reallocate unless the
    // limit is raised.
    if (particles_.capacity() < static_cast<size_t>(main_.maxParticles))
        particles_.reserve(static_cast<size_t>(std::max(0, main_.maxParticles)));
    for (int i = 0; i < count; ++i) EmitOne();
    UpdateBounds();
}

void ParticleSystem::Update() {
    if (paused_) return;
    float dt = main_.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    dt *= main_.simulationSpeed;
    if (dt <= 0) return;
    Step(dt);
}

// Calls Step directly, so pause, time scale and simulationSpeed play no part. Simulate(0.05) takes
// one step of 1/30 s and one of 1/60 s; the small threshold keeps a rounding remainder from
// costing another step.
void ParticleSystem::Simulate(float t) {
    while (t > 1e-7f) {
        float step = std::min(t, 1.0f / 30.0f);
        Step(step);
        t -= step;
    }
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped, not queued, and no random numbers are drawn for
    // them.
    if (static_cast<int>(particles_.size()) >= main_.maxParticles) return;
    Vector2 pos{0, 0}, dir{0, 1};
    if (shape_.enabled) {
        if (shape_.shapeType == ParticleSystemShapeType::Cone) {
            // One number sets both place and lean: with radius 1, thickness 1 and angle 25, f = 1
            // starts at x = 1 heading 25 degrees right of up, and f = 0 starts in the middle
            // heading straight up.
            float f = Random::Range(-1.0f, 1.0f);
            pos = {f * shape_.radius * shape_.radiusThickness, 0};
            // Particles from the edge of the base lean out by the full angle, from the middle go straight.
            float a = (shape_.radius > 0 ? f : Random::Range(-1.0f, 1.0f)) * shape_.angle * Mathf::Deg2Rad;
            dir = {std::sin(a), std::cos(a)};
        } else {
            float th = Random::Range(0.0f, shape_.arc) * Mathf::Deg2Rad;
            // The square root spreads particles evenly over the area: with radius 2, thickness 1
            // and a random value of 0.25, r is 1, and the inner half of the radius holds a quarter
            // of the disc. Thickness 0 gives r = radius.
            float r = shape_.radius * (1.0f - shape_.radiusThickness + shape_.radiusThickness * std::sqrt(Random::value()));
            dir = {std::cos(th), std::sin(th)};
            pos = dir * r;
        }
        if (shape_.rotation != 0) {
            float a = shape_.rotation * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
            pos = {pos.x * c - pos.y * s, pos.x * s + pos.y * c};
            dir = {dir.x * c - dir.y * s, dir.x * s + dir.y * c};
        }
    }
    Particle p;
    // The order of these picks is part of what a seeded run repeats; reordering them changes its
    // particles.
    float speed = main_.startSpeed.Pick();
    // Kept above zero because Draw divides the age by it.
    p.lifetime = std::max(1e-3f, main_.startLifetime.Pick());
    p.size = main_.startSize.Pick();
    p.rotation = main_.startRotation.Pick();
    p.color = Color32(main_.startColor.Pick());
    p.angularVelocity = rotationOverLifetime_.enabled ? rotationOverLifetime_.angularVelocity.Pick() : 0.0f;
    Vector3 v = Vector3(dir) * speed;
    // World particles take the object's transform now and no longer follow it; local ones are
    // transformed at each draw and move with the object.
    if (main_.simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform()->TransformPoint(Vector3(pos));
        p.velocity = transform()->TransformDirection(v);
    } else {
        p.position = Vector3(pos);
        p.velocity = v;
    }
    particles_.push_back(p);
}

void ParticleSystem::Step(float dt) {
    if (fresh_ && playing_) {
        fresh_ = false;
        delay_ = std::max(0.0f, main_.startDelay.Pick());
        burstFired_.assign(emission_.bursts.size(), 0);
        particles_.reserve(static_cast<size_t>(std::max(0, main_.maxParticles)));
    }
    // Bursts added while playing start counting from now.
    if (burstFired_.size() != emission_.bursts.size()) burstFired_.resize(emission_.bursts.size(), 0);
    if (playing_ && emitting_) {
        float edt = dt;
        // The delay uses up its part of the step and the rest still emits: a delay of 0.125 s and
        // a step of 0.25 s leave 0.125 s.
        if (delay_ > 0) {
            float d = std::min(delay_, edt);
            delay_ -= d;
            edt -= d;
        }
        float duration = std::max(1e-3f, main_.duration);
        // One cycle at a time, so bursts fire again in every cycle of a looping system.
        for (int guard = 0; edt > 1e-6f && emitting_ && guard < 1000; ++guard) {
            // The step is cut at the end of the cycle. With duration 5, time 4.75 and 0.5 s to go,
            // the first segment is 0.25 s, then a looping system starts again from 0 with the
            // other 0.25 s.
            float seg = std::min(edt, duration - time_);
            float end = time_ + seg;
            bool cycleEnds = seg >= duration - time_;
            for (size_t i = 0; i < emission_.bursts.size() && i < burstFired_.size(); ++i) {
                const ParticleBurst& b = emission_.bursts[i];
                while (burstFired_[i] < b.cycles) {
                    float bt = b.time + static_cast<float>(burstFired_[i]) * b.interval;
                    // A burst waits until the segment passes its time, except that one set exactly
                    // at the end of the cycle fires in the closing segment. With time 0, interval
                    // 0.01 and a first step of 1/60 s, the shots at 0 and 0.01 fire and the one at
                    // 0.02 waits.
                    if (bt >= end && !(cycleEnds && bt <= duration)) break;
                    if (emission_.enabled)
                        for (int k = 0; k < b.count; ++k) EmitOne();
                    // Counted even while emission is off, so switching it on later does not
                    // release the missed bursts.
                    ++burstFired_[i];
                }
            }
            if (emission_.enabled) {
                float rate = emission_.rateOverTime.Pick();
                // The fraction carries over between segments: at 10 a second and 0.25 s, the
                // credit of 2.5 emits 2 and keeps 0.5, and the next segment emits 3.
                emitCredit_ += rate * seg;
                int n = static_cast<int>(std::floor(emitCredit_));
                emitCredit_ -= static_cast<float>(n);
                for (int k = 0; k < n; ++k) EmitOne();
            }
            edt -= seg;
            time_ = end;
            if (cycleEnds) {
                if (main_.loop) {
                    time_ = 0;
                    std::fill(burstFired_.begin(), burstFired_.end(), 0);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    Vector3 gravity{0, -9.81f * main_.gravityModifier, 0};
    // Local velocities are in the object's axes, so world down is turned into them; otherwise a
    // rotated object's particles would fall sideways.
    if (main_.simulationSpace == ParticleSystemSimulationSpace::Local && main_.gravityModifier != 0)
        gravity = transform()->InverseTransformDirection(gravity);
    // Runs after emission, so a particle born in this step also ages and moves by the whole dt.
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    for (Particle& p : particles_) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    // A one-shot system counts as playing until its last particle has gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    UpdateBounds();
}

void ParticleSystem::UpdateBounds() {
    if (particles_.empty()) {
        bounds_ = {transform()->position(), {}};
        return;
    }
    bool local = main_.simulationSpace == ParticleSystemSimulationSpace::Local;
    Matrix4x4 m = local ? transform()->localToWorldMatrix() : Matrix4x4::identity();
    // Never below 1, so a shrinking particle still gets a box for its full start size.
    float grow = sizeOverLifetime_.enabled ? std::max({1.0f, sizeOverLifetime_.start, sizeOverLifetime_.end}) : 1.0f;
    Vector3 lo, hi;
    float maxSize = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Vector3 p = local ? m.MultiplyPoint3x4(particles_[i].position) : particles_[i].position;
        maxSize = std::max(maxSize, particles_[i].size);
        if (i == 0) {
            lo = hi = p;
        } else {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    // A rotated quad reaches half its diagonal from its centre.
    float r = maxSize * grow * 0.7072f;
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vector3{r, r, 0}};
}

void ParticleSystem::Draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    DrawState s;
    s.material = sharedMaterial().get();
    s.texture = texture_ ? texture_.get() : render_detail::DefaultParticleTexture().get();
    bool local = main_.simulationSpace == ParticleSystemSimulationSpace::Local;
    Matrix4x4 m = local ? transform()->localToWorldMatrix() : Matrix4x4::identity();
    for (const Particle& p : particles_) {
        float t = Mathf::Clamp01(p.age / p.lifetime);
        float size = p.size * (sizeOverLifetime_.enabled ? Mathf::LerpUnclamped(sizeOverLifetime_.start, sizeOverLifetime_.end, t) : 1.0f);
        Color c = p.color;
        if (colorOverLifetime_.enabled) c = c * Color::LerpUnclamped(colorOverLifetime_.start, colorOverLifetime_.end, t);
        Color32 c32(c);
        // Only the centre goes through the matrix; the object's scale spreads local particles
        // apart but does not enlarge them, and its rotation does not turn the quads.
        Vector3 centre = local ? m.MultiplyPoint3x4(p.position) : p.position;
        float h = size * 0.5f;
        float a = p.rotation * Mathf::Deg2Rad, cs = std::cos(a) * h, sn = std::sin(a) * h;
        // Corners (-h,-h), (-h,h), (h,h), (h,-h) turned by the rotation.
        const BatchVertex q[4] = {{{centre.x - cs + sn, centre.y - sn - cs, centre.z}, c32, {0, 0}},
                                  {{centre.x - cs - sn, centre.y - sn + cs, centre.z}, c32, {0, 1}},
                                  {{centre.x + cs - sn, centre.y + sn + cs, centre.z}, c32, {1, 1}},
                                  {{centre.x + cs + sn, centre.y + sn - cs, centre.z}, c32, {1, 0}}};
        ctx.batch.DrawQuad(s, q);
    }
}

}  // namespace engine
