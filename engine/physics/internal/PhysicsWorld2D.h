#pragma once
// The Box2D world behind a game World (a world service), and the bridges between Box2D's objects and the
// engine's components. Only engine/physics includes this header.
//
// Per fixed step (Phase::Physics): apply transforms moved by hand to their bodies (teleport), build the
// shapes and joints that changed, step Box2D, write awake bodies back into their transforms. Box2D's contact
// listener only records begin/end into an array during the step; Phase::PostPhysics delivers them. Box2D
// objects are created and destroyed only outside the step (the world is never locked when engine code runs).
#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace engine::physics_detail {

// Opaque tags for the Box2D objects held by public components.
struct Body {};
struct Fixture {};
struct Joint {};
inline b2Body* ToB2(Body* b) { return reinterpret_cast<b2Body*>(b); }
inline b2Fixture* ToB2(Fixture* f) { return reinterpret_cast<b2Fixture*>(f); }
inline b2WheelJoint* ToB2(Joint* j) { return reinterpret_cast<b2WheelJoint*>(j); }
inline Body* Handle(b2Body* b) { return reinterpret_cast<Body*>(b); }
inline Fixture* Handle(b2Fixture* f) { return reinterpret_cast<Fixture*>(f); }
inline Joint* Handle(b2WheelJoint* j) { return reinterpret_cast<Joint*>(j); }

b2BodyType BodyTypeOf(RigidbodyType2D t);
inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

// One collider's shape in its object's space, as the collider describes it.
class ShapeSink {
public:
    enum class Kind { None, Circle, Polygon, Chain };
    void Circle(Vector2 centre, float radius) {
        kind = Kind::Circle;
        points = {centre};
        this->radius = radius;
    }
    void Polygon(std::vector<Vector2> pts) {
        kind = Kind::Polygon;
        points = std::move(pts);
    }
    // An upright box: Box2D's own box when the shape's space is the body's (exact corners, Box2D's order).
    void Box(Vector2 centre, Vector2 half) {
        Polygon({{centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y - half.y},
                 {centre.x + half.x, centre.y + half.y}, {centre.x - half.x, centre.y + half.y}});
        isBox = true;
        boxCentre = centre;
        boxHalf = half;
    }
    void Chain(std::vector<Vector2> pts, const Vector2* prev, const Vector2* next) {
        kind = Kind::Chain;
        points = std::move(pts);
        hasPrev = prev != nullptr;
        hasNext = next != nullptr;
        if (prev) this->prev = *prev;
        if (next) this->next = *next;
    }

    Kind kind = Kind::None;
    std::vector<Vector2> points;
    float radius = 0;
    bool hasPrev = false, hasNext = false;
    Vector2 prev, next;
    bool isBox = false;
    Vector2 boxCentre, boxHalf;
};

// A contact begun or ended during a step, as Box2D reported it (normal from a towards b).
struct ContactEvent {
    bool enter = false;
    bool trigger = false;
    Ref<Collider2D> a, b;
    int pointCount = 0;
    Vector2 points[2];
    Vector2 normal;
    Vector2 relativeVelocity;  // b's velocity less a's at the contact
};

class PhysicsWorld2D final : public WorldService, b2ContactListener, b2ContactFilter, b2DestructionListener {
public:
    explicit PhysicsWorld2D(World& world);
    ~PhysicsWorld2D() override;

    b2World& box2d() { return b2_; }
    int velocityIterations = 8;
    int positionIterations = 3;

    // Teleports bodies whose transforms were moved, then builds pending shapes and joints.
    void Prepare();
    // One fixed step of length dt (Prepare, Box2D step, write-back).
    void Step(float dt);
    // Delivers the contact events collected by the steps so far.
    void Dispatch();

    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void MarkDirty(Collider2D* c);
    void AddJoint(WheelJoint2D* j);
    void RemoveJoint(WheelJoint2D* j);
    void DestroyJoint(WheelJoint2D* j);

    void SetIgnore(const Collider2D* a, const Collider2D* b, bool ignore);
    bool IsIgnored(const Collider2D* a, const Collider2D* b) const;
    void SetLayerIgnore(int l1, int l2, bool ignore);
    bool LayerIgnored(int l1, int l2) const { return (layerMask_[l1] & (1u << l2)) == 0; }

    // Enabled colliders holding the point, in the order they were enabled.
    std::vector<Collider2D*> QueryPoint(Vector2 p);

private:
    // b2ContactListener, b2ContactFilter, b2DestructionListener
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

    void Teleport();
    void Build(Collider2D* c);
    void DestroyFixture(Collider2D* c);
    void BuildJoint(WheelJoint2D* j);
    void WriteBack();
    void RefilterAll();
    void Deliver(const ContactEvent& e, bool sideA);
    b2Body* Ground();

    struct PairHash {
        size_t operator()(const std::pair<const void*, const void*>& p) const {
            return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
        }
    };

    World& world_;
    b2World b2_;
    World::HookId stepHook_ = 0, dispatchHook_ = 0;
    uint32_t layerMask_[32];
    std::unordered_set<uint64_t> ignored_;  // pairs of instance ids
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;  // registered, in order of enabling
    std::vector<WheelJoint2D*> joints_;
    std::vector<Ref<Collider2D>> dirty_;
    std::vector<Rigidbody2D*> written_;
    uint64_t nextOrder_ = 1;
    b2Body* ground_ = nullptr;
    // How many Box2D contacts each pair of colliders has touching (a chain makes one per segment).
    std::unordered_map<std::pair<const void*, const void*>, int, PairHash> touching_;
    std::vector<ContactEvent> events_;
    bool dispatching_ = false;
};

PhysicsWorld2D& PhysicsOf(World* world);

}  // namespace engine::physics_detail
