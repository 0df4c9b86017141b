/*
 * Static access to the physics of the current game World. Each call looks the world service up
 * anew through PhysicsOf(nullptr), so the settings belong to whichever World is current at that
 * moment. Iteration counts are merely stored and take effect when the next step reads them, while
 * gravity goes straight into Box2D.
 */
#include "engine/physics/Physics2D.h"

#include <stdexcept>
#include <string>

#include "engine/physics/internal/PhysicsWorld2D.h"

namespace engine {

using physics_detail::PhysicsOf;

namespace {
// Layers end up as array indices and shift counts in SetLayerIgnore, which has no range test of
// its own: 0 and 31 pass, -1 and 32 throw.
void CheckLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("[Physics2D] Layer " + std::to_string(layer) + " is not in 0-31");
}
}  // namespace

Vector2 Physics2D::gravity() { return physics_detail::FromB2(PhysicsOf(nullptr).box2d().GetGravity()); }
void Physics2D::SetGravity(Vector2 g) { PhysicsOf(nullptr).box2d().SetGravity({g.x, g.y}); }
int Physics2D::velocityIterations() { return PhysicsOf(nullptr).velocityIterations; }
void Physics2D::SetVelocityIterations(int n) { PhysicsOf(nullptr).velocityIterations = n; }
int Physics2D::positionIterations() { return PhysicsOf(nullptr).positionIterations; }
void Physics2D::SetPositionIterations(int n) { PhysicsOf(nullptr).positionIterations = n; }

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    if (!a || !b) return;
    PhysicsOf(nullptr).SetIgnore(a, b, ignore);
}
bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
    return a && b && PhysicsOf(nullptr).IsIgnored(a, b);
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    CheckLayer(layer1);
    CheckLayer(layer2);
    PhysicsOf(nullptr).SetLayerIgnore(layer1, layer2, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    CheckLayer(layer1);
    CheckLayer(layer2);
    return PhysicsOf(nullptr).LayerIgnored(layer1, layer2);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point) { return PhysicsOf(nullptr).QueryPoint(point); }
// Overlapping colliders: the one enabled earliest wins, whatever is drawn in front.
Collider2D* Physics2D::OverlapPoint(Vector2 point) {
    auto all = OverlapPointAll(point);
    return all.empty() ? nullptr : all.front();
}
void Physics2D::SyncTransforms() { PhysicsOf(nullptr).Prepare(); }

}  // namespace engine
