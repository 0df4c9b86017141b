#pragma once
// The 2D physics world of the running game World, as settings and queries. One Box2D world per game World
// (a world service), stepped once per fixed step (0.02 s) in Phase::Physics; contact and trigger events go
// out in Phase::PostPhysics. 1 world unit = 1 m, default gravity (0, -9.81).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// Surface of a collider: friction (Box2D mixes two as sqrt(a*b)) and bounciness (the larger one wins).
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
};

class Physics2D {
public:
    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    // Solver iterations per step (Box2D's defaults: 8 velocity, 3 position).
    static int velocityIterations();
    static void SetVelocityIterations(int n);
    static int positionIterations();
    static void SetPositionIterations(int n);

    // Makes two colliders pass through each other (or collide again). Takes effect from the next step; an
    // existing contact between them ends then.
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);
    // The layer collision matrix (GameObject layers 0-31); every pair collides by default.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Enabled colliders (triggers too) whose shape holds the world point, in the order they were enabled.
    // Pending transform moves are applied to the bodies first.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point);
    static Collider2D* OverlapPoint(Vector2 point);

    // Applies every transform moved by hand since the last step to its body now (steps and queries do it
    // themselves).
    static void SyncTransforms();
};

}  // namespace engine
