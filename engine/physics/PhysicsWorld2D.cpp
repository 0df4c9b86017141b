/*
 * Keeps one Box2D world in step with the game World. Components register bodies, colliders and
 * joints here; Prepare then pushes moved transforms into Box2D, builds pending shapes and finally
 * the joints, and it runs before each step and point query. After the solver, WriteBack copies
 * poses to the transforms and records their version numbers, by which Teleport tells a move made
 * by hand from the solver's own. Contact callbacks come from inside Box2D, where bodies and
 * fixtures must not be changed, so they just queue events, and Dispatch delivers those in
 * PostPhysics.
 */
#include "engine/physics/internal/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine::physics_detail {

namespace {
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Whether the points span an area Box2D accepts (its hull would not collapse to a line or a point).
bool SpansArea(const b2Vec2* v, int n) {
    const float minWidth = 2.0f * b2_linearSlop;
    // The two points farthest apart define a line, and one point more than minWidth away from it
    // proves an area. With Box2D's usual slop of 0.005 the limit is 0.01, so (0,0), (1,0.004),
    // (2,0) counts as a line.
    int a = 0, b = 0;
    float best = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (float d = b2DistanceSquared(v[i], v[j]); d > best) {
                best = d;
                a = i;
                b = j;
            }
    // Also covers no points and coinciding points, where there is no direction to normalize.
    if (best <= minWidth * minWidth) return false;
    b2Vec2 axis = v[b] - v[a];
    float length = axis.Normalize();
    (void)length;
    for (int i = 0; i < n; ++i)
        if (std::fabs(b2Cross(axis, v[i] - v[a])) > minWidth) return true;
    return false;
}

// The smaller ID goes into the upper half, so IDs 7 and 3 give the same key in either order.
uint64_t PairKey(const Collider2D* a, const Collider2D* b) {
    auto x = static_cast<uint32_t>(a->GetInstanceID()), y = static_cast<uint32_t>(b->GetInstanceID());
    if (x > y) std::swap(x, y);
    return (uint64_t{x} << 32) | y;
}

// Ordered by address, because Box2D may name the two fixtures of a pair either way round.
std::pair<const void*, const void*> TouchKey(const Collider2D* a, const Collider2D* b) {
    return a < b ? std::pair<const void*, const void*>{a, b} : std::pair<const void*, const void*>{b, a};
}

// The transform's pose as Box2D sees it: world x, y and the rotation about z in radians.
b2Transform PoseOf(const Transform* t) {
    Vector3 p = t->position();
    // A quarter turn has z = w = 0.7071: atan2 gives 45° and doubling it 90°.
    Quaternion q = t->rotation();
    // The z rotation of a rotation that is (nearly) only about z; x/y tilts are ignored.
    float angle = 2.0f * std::atan2(q.z, q.w);
    b2Transform xf;
    xf.Set({p.x, p.y}, angle);
    return xf;
}

// Collects the fixtures holding a point.
struct PointQuery final : b2QueryCallback {
    b2Vec2 point;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
        // The broad phase reports by bounding box, so the exact shape test decides. Chains have no
        // inside and never pass it.
        if (f->TestPoint(point)) {
            Collider2D* c = ColliderOf(f);
            if (c && c->isActiveAndEnabled()) out->push_back(c);
        }
        // True asks Box2D for the next fixture; false would end the query at the first one.
        return true;
    }
};
}  // namespace

PhysicsWorld2D& PhysicsOf(World* world) { return (world ? *world : World::Current()).Service<PhysicsWorld2D>(); }

PhysicsWorld2D::PhysicsWorld2D(World& world) : world_(world), b2_(b2Vec2(0.0f, -9.81f)) {
    // A set bit means the two layers collide, so all bits set lets every pair collide at the
    // start.
    std::fill(std::begin(layerMask_), std::end(layerMask_), ~0u);
    b2_.SetContactListener(this);
    b2_.SetContactFilter(this);
    b2_.SetDestructionListener(this);
    stepHook_ = world.AddHook(Phase::Physics, [this] { Step(world_.time().fixedDeltaTime); });
    dispatchHook_ = world.AddHook(Phase::PostPhysics, [this] { Dispatch(); });
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Both hooks capture this, so they must not outlive it.
    world_.RemoveHook(stepHook_);
    world_.RemoveHook(dispatchHook_);
    // Components normally leave before their world's services; any left over let go of Box2D here.
    for (Rigidbody2D* rb : bodies_) {
        // The Box2D objects die with b2_. A component that lives longer tests these pointers
        // before it calls back, as ~Rigidbody2D does, so they must not be left dangling.
        rb->body_ = nullptr;
        rb->world_ = nullptr;
    }
    for (Collider2D* c : colliders_) {
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->body_ = nullptr;
        c->registered_ = false;
        c->world_ = nullptr;
    }
    for (WheelJoint2D* j : joints_) {
        j->joint_ = nullptr;
        j->registered_ = false;
        j->world_ = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------- registry

void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
    b2BodyDef def;
    b2Transform xf = PoseOf(rb->transform());
    def.position = xf.p;
    def.angle = xf.q.GetAngle();
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    // Everything set on the component so far, as Box2D's own creation takes it.
    def.type = BodyTypeOf(rb->type_);
    def.gravityScale = rb->gravityScale_;
    def.linearDamping = rb->drag_;
    def.angularDamping = rb->angularDrag_;
    def.fixedRotation = rb->freezeRotation_;
    def.linearVelocity = ToB2(rb->velocity_);
    def.angularVelocity = rb->angularVelocity_;
    def.enabled = rb->simulated_;
    b2Body* body = b2_.CreateBody(&def);
    rb->body_ = Handle(body);
    // The body was created at this pose, so Teleport need not push it again.
    rb->syncedVersion_ = rb->transform()->version();
    // Needs body_ set, and gives a body without shapes its mass of 1 until colliders are built.
    rb->ApplyMass();
    bodies_.push_back(rb);
    // Colliders on this object and below may now belong to it.
    for (Collider2D* c : rb->GetComponentsInChildren<Collider2D>(true))
        if (c->registered_) MarkDirty(c);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) {
    if (!rb->body_) return;
    b2Body* body = ToB2(rb->body_);
    // Velocities are saved for AddBody, so a body that is disabled and enabled again goes on at
    // the speed it had.
    rb->velocity_ = FromB2(body->GetLinearVelocity());
    rb->angularVelocity_ = body->GetAngularVelocity();
    // Teleport and WriteBack use body_ without a null test, so bodies_ may hold only components
    // that have one.
    std::erase(bodies_, rb);
    rb->body_ = nullptr;
    // Its fixtures and joints say goodbye: colliders go back to the pending list, joints wait.
    b2_.DestroyBody(body);
}

void PhysicsWorld2D::AddCollider(Collider2D* c) {
    // Must come before MarkDirty, which turns unregistered colliders away.
    c->registered_ = true;
    // Grows with each enabling, so a collider switched off and on again moves to the end of the
    // query order.
    c->order_ = nextOrder_++;
    colliders_.push_back(c);
    MarkDirty(c);
}

void PhysicsWorld2D::RemoveCollider(Collider2D* c) {
    c->registered_ = false;
    // An entry may still sit in the pending list; with the flag down Prepare passes over it.
    c->dirty_ = false;
    DestroyFixture(c);
    std::erase(colliders_, c);
}

// The flag stands for a place in the pending list: marking a collider five times before a Prepare
// still builds it once.
void PhysicsWorld2D::MarkDirty(Collider2D* c) {
    if (c->dirty_ || !c->registered_) return;
    c->dirty_ = true;
    dirty_.emplace_back(c);
}

// No Box2D joint is made yet: Prepare builds it once the bodies it needs exist.
void PhysicsWorld2D::AddJoint(WheelJoint2D* j) {
    j->registered_ = true;
    joints_.push_back(j);
}

void PhysicsWorld2D::RemoveJoint(WheelJoint2D* j) {
    DestroyJoint(j);
    j->registered_ = false;
    std::erase(joints_, j);
}

void PhysicsWorld2D::DestroyJoint(WheelJoint2D* j) {
    if (!j->joint_) return;
    b2Joint* joint = ToB2(j->joint_);
    j->joint_ = nullptr;
    b2_.DestroyJoint(joint);
}

// A default body is static and sits at the origin unrotated, so its local points are world points.
// Joints with no connected body hang on it; it is made on first use and then shared.
b2Body* PhysicsWorld2D::Ground() {
    if (!ground_) {
        b2BodyDef def;
        ground_ = b2_.CreateBody(&def);
    }
    return ground_;
}

// ---------------------------------------------------------------------------------------------- shapes

void PhysicsWorld2D::DestroyFixture(Collider2D* c) {
    if (c->ownBody_) {
        b2Body* own = ToB2(c->ownBody_);
        c->ownBody_ = nullptr;
        c->fixture_ = nullptr;
        b2_.DestroyBody(own);  // its fixture's goodbye finds fixture_ already cleared
    } else if (c->fixture_) {
        b2Fixture* f = ToB2(c->fixture_);
        c->fixture_ = nullptr;
        b2Body* body = f->GetBody();
        body->DestroyFixture(f);
        // Removing a fixture makes Box2D recompute the mass from the remaining shapes, which would
        // wipe out a mass or centre set by hand.
        if (c->body_ && c->body_->body_ == Handle(body)) c->body_->ApplyMass();
    }
    c->body_ = nullptr;
}

// Turns the collider's description into a fixture, replacing the old one. It expects Teleport to
// have run, since shapes are placed relative to the body's current pose.
void PhysicsWorld2D::Build(Collider2D* c) {
    DestroyFixture(c);
    // The nearest enabled body on this object or above.
    Rigidbody2D* rb = nullptr;
    // Climbs from the object towards the root. Components whose body_ is null are passed over, so
    // a disabled rigidbody leaves its colliders to one further up.
    for (Transform* t = c->transform(); t && !rb; t = t->parent())
        for (Rigidbody2D* r : t->gameObject()->GetComponents<Rigidbody2D>())
            if (r->body_) {
                rb = r;
                break;
            }
    b2Body* body;
    if (rb) {
        body = ToB2(rb->body_);
    } else {
        // The default type is static. Teleport moves this body whenever the transform's version
        // differs from the one noted here.
        b2BodyDef def;
        b2Transform xf = PoseOf(c->transform());
        def.position = xf.p;
        def.angle = xf.q.GetAngle();
        body = b2_.CreateBody(&def);
        c->ownBody_ = Handle(body);
        c->syncedVersion_ = c->transform()->version();
    }

    ShapeSink sink;
    c->Describe(sink);
    // Object space → world (through the transforms, scale included) → the body's frame. The body's frame is
    // its transform's pose, which Prepare has just made the body's own.
    const Transform* bodyTransform = rb ? rb->transform() : c->transform();
    b2Transform bodyPose = PoseOf(bodyTransform);
    const Matrix4x4 toWorld = c->transform()->localToWorldMatrix();
    // On the body's own object at unit scale the object's space is the body's frame: no rounding on the way.
    const bool sameFrame = bodyTransform == c->transform() && c->transform()->lossyScale() == Vector3::one();
    // Example: with the body at (10, 0) turned by 90°, the world point (10, 2) becomes (2, 0) in
    // its frame.
    auto toBody = [&](Vector2 p) {
        if (sameFrame) return ToB2(p);
        Vector3 w = toWorld.MultiplyPoint3x4({p.x, p.y, 0});
        return b2MulT(bodyPose, b2Vec2(w.x, w.y));
    };

    b2FixtureDef def;
    def.density = c->density_;
    def.friction = c->material_.friction;
    def.restitution = c->material_.bounciness;
    def.isSensor = c->isTrigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2ChainShape chain;
    bool ok = false;
    switch (sink.kind) {
        case ShapeSink::Kind::Circle: {
            Vector3 s = c->transform()->lossyScale();
            circle.m_p = toBody(sink.points[0]);
            // A circle cannot become an ellipse, so the larger axis counts: radius 0.5 at scale
            // (2, -3) becomes 1.5. The absolute value keeps a mirrored object's radius positive.
            circle.m_radius = sink.radius * std::max(std::fabs(s.x), std::fabs(s.y));
            ok = circle.m_radius > 0;
            def.shape = &circle;
            break;
        }
        case ShapeSink::Kind::Polygon: {
            b2Vec2 v[b2_maxPolygonVertices];
            // Box2D's vertex limit is also the size of v, so points beyond it are left out.
            int n = static_cast<int>(std::min<size_t>(sink.points.size(), b2_maxPolygonVertices));
            for (int i = 0; i < n; ++i) v[i] = toBody(sink.points[static_cast<size_t>(i)]);
            // Checked before Set, which needs at least three points that do not collapse. Their
            // winding does not matter, as Set builds the convex hull itself.
            ok = n >= 3 && SpansArea(v, n);
            // SetAsBox writes exact corners and normals without going through the hull, which
            // works only when no transform lies between the collider and the body.
            if (ok && sameFrame && sink.isBox)
                polygon.SetAsBox(sink.boxHalf.x, sink.boxHalf.y, ToB2(sink.boxCentre), 0);
            else if (ok)
                polygon.Set(v, n);
            def.shape = &polygon;
            break;
        }
        case ShapeSink::Kind::Chain: {
            // Box2D's chains are solid on the right of their direction: reverse to make ours solid on the left.
            std::vector<b2Vec2> v;
            v.reserve(sink.points.size());
            for (auto it = sink.points.rbegin(); it != sink.points.rend(); ++it) {
                // The comparison is with the last point kept, not the last one read, so a run of
                // tiny steps still yields a point once it has gone far enough.
                b2Vec2 p = toBody(*it);
                // Box2D refuses points closer than its linear slop.
                if (!v.empty() && b2DistanceSquared(v.back(), p) <= b2_linearSlop * b2_linearSlop) continue;
                v.push_back(p);
            }
            if (v.size() >= 2) {
                // Neighbours beyond the ends let bodies slide over the joins between chains. As
                // the points are reversed, the description's next comes before the first one.
                // Without a neighbour the end segment is prolonged: points (0,0) and (1,0) get
                // (-1,0) in front.
                b2Vec2 prev = sink.hasNext ? toBody(sink.next) : v[0] + (v[0] - v[1]);
                b2Vec2 next = sink.hasPrev ? toBody(sink.prev) : v.back() + (v.back() - v[v.size() - 2]);
                chain.CreateChain(v.data(), static_cast<int>(v.size()), prev, next);
                ok = true;
            }
            def.shape = &chain;
            break;
        }
        case ShapeSink::Kind::None:
            break;
    }
    // Cleared before the failure exit too, so a shape that cannot be built is not tried again
    // until something marks it.
    c->dirty_ = false;
    c->builtLayer_ = c->gameObject()->layer();
    if (!ok) {
        // A static body without a fixture would serve nothing. A rigidbody's body is left alone,
        // since it is not the collider's.
        if (c->ownBody_) {
            b2_.DestroyBody(ToB2(c->ownBody_));
            c->ownBody_ = nullptr;
        }
        return;
    }
    // Box2D copies the shape, so the local shape objects may go out of scope.
    c->fixture_ = Handle(body->CreateFixture(&def));
    c->body_ = rb;
    // CreateFixture may have recomputed the mass from density, so the component's own settings are
    // applied again. Waking the body lets it react to its new shape even if it was at rest.
    if (rb) {
        rb->ApplyMass();
        body->SetAwake(true);
    }
}

// ---------------------------------------------------------------------------------------------- joints

void PhysicsWorld2D::BuildJoint(WheelJoint2D* j) {
    Rigidbody2D* a = nullptr;
    // No break here: with several enabled bodies on the object, the last one is taken.
    for (Rigidbody2D* r : j->gameObject()->GetComponents<Rigidbody2D>())
        if (r->body_) a = r;
    if (!a) return;
    Rigidbody2D* connected = j->connected_.get();
    if (connected && !connected->body_) return;
    // Box2D does not allow a joint between a body and itself.
    if (connected == a) return;
    b2Body* bodyA = ToB2(a->body_);
    b2Body* bodyB = connected ? ToB2(connected->body_) : Ground();

    Vector3 worldAnchor = j->transform()->TransformPoint({j->anchor_.x, j->anchor_.y, 0});
    b2WheelJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.localAnchorA = bodyA->GetLocalPoint({worldAnchor.x, worldAnchor.y});
    // Both anchors come from the same world point, so the joint starts without an offset. The
    // result is also stored on the component, in the connected object's space, or in world space
    // when there is none.
    if (j->autoAnchor_) {
        def.localAnchorB = bodyB->GetLocalPoint({worldAnchor.x, worldAnchor.y});
        Vector3 local = connected ? connected->transform()->InverseTransformPoint(worldAnchor) : worldAnchor;
        j->connectedAnchor_ = {local.x, local.y};
    } else {
        Vector3 w = connected ? connected->transform()->TransformPoint({j->connectedAnchor_.x, j->connectedAnchor_.y, 0})
                              : Vector3{j->connectedAnchor_.x, j->connectedAnchor_.y, 0};
        def.localAnchorB = bodyB->GetLocalPoint({w.x, w.y});
    }
    // Snapped so that 90° is exactly the chassis's up, not a hair off it.
    double axis = static_cast<double>(j->suspension_.angle) * 3.14159265358979323846 / 180.0;
    // The cosine of 90° comes out near 6e-17 in double, under the 1e-9 limit, so the axis becomes
    // exactly (0, 1).
    auto snap = [](double v) { return std::fabs(v) < 1e-9 ? 0.0f : static_cast<float>(v); };
    def.localAxisA.Set(snap(std::cos(axis)), snap(std::sin(axis)));
    def.enableMotor = j->useMotor_;
    def.motorSpeed = j->motor_.motorSpeed * kDegToRad;
    def.maxMotorTorque = j->motor_.maxMotorTorque;
    def.collideConnected = j->enableCollision_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(j);
    auto* joint = static_cast<b2WheelJoint*>(b2_.CreateJoint(&def));
    j->joint_ = Handle(joint);
    j->attached_ = a;
    j->springMassA_ = j->springMassB_ = -1;
    j->ApplySpring();
}

// ---------------------------------------------------------------------------------------------- the step

void PhysicsWorld2D::Teleport() {
    for (Rigidbody2D* rb : bodies_) {
        uint64_t v = rb->transform()->version();
        // An unchanged version means nobody has moved the transform since the last sync. Setting
        // the pose regardless would disturb resting bodies on each call.
        if (v == rb->syncedVersion_) continue;
        b2Transform xf = PoseOf(rb->transform());
        b2Body* body = ToB2(rb->body_);
        body->SetTransform(xf.p, xf.q.GetAngle());
        // SetTransform does not wake a body, and one moved off its support while asleep would hang
        // in the air.
        body->SetAwake(true);
        rb->syncedVersion_ = v;
    }
    for (Collider2D* c : colliders_) {
        // Box2D is not told of layer changes, so the layer last seen is compared here, and
        // Refilter has existing contacts judged anew in the next step.
        if (c->fixture_ && c->builtLayer_ != c->gameObject()->layer()) {
            c->builtLayer_ = c->gameObject()->layer();
            ToB2(c->fixture_)->Refilter();
        }
        // Colliders on a rigidbody's body travel with it; what follows is for those with a static
        // body of their own.
        if (!c->ownBody_) continue;
        uint64_t v = c->transform()->version();
        if (v == c->syncedVersion_) continue;
        b2Transform xf = PoseOf(c->transform());
        ToB2(c->ownBody_)->SetTransform(xf.p, xf.q.GetAngle());
        c->syncedVersion_ = v;
    }
}

// The order matters: Build and BuildJoint measure against body poses, which Teleport must first
// bring up to date, and the joints come last so that they see masses with the new shapes included.
void PhysicsWorld2D::Prepare() {
    Teleport();
    if (!dirty_.empty()) {
        // The list is taken out first, so a collider marked during the loop goes into a fresh list
        // and waits for the next Prepare instead of changing the one being walked.
        auto batch = std::move(dirty_);
        dirty_.clear();
        for (auto& ref : batch)
            if (Collider2D* c = ref.get(); c && c->dirty_ && c->registered_) Build(c);
    }
    // Joints that lost a body or never found one are retried here on each call.
    for (WheelJoint2D* j : joints_) {
        if (!j->joint_)
            BuildJoint(j);
        else
            j->ApplySpring();
    }
}

void PhysicsWorld2D::Step(float dt) {
    Prepare();
    b2_.Step(dt, velocityIterations, positionIterations);
    WriteBack();
}

void PhysicsWorld2D::WriteBack() {
    written_.clear();
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = ToB2(rb->body_);
        // Skipped bodies keep their transforms and versions untouched, so a later move by hand
        // still shows up as a difference.
        if (!body->IsAwake() || body->GetType() == b2_staticBody || !body->IsEnabled()) continue;
        const b2Transform& xf = body->GetTransform();
        Transform* t = rb->transform();
        // Box2D knows no z, so the transform's own depth is carried over.
        float z = t->parent() ? t->position().z : t->localPosition().z;
        t->SetPosition({xf.p.x, xf.p.y, z});
        // Half-angle quaternion about z from the rotation's cosine and sine.
        float c = xf.q.c, s = xf.q.s;
        // For 90°, c = 0 and s = 1 give w = z = 0.7071; -90° flips only the sign of z. The max
        // guards the root against a cosine that rounding has pushed just past 1 or -1.
        float w = std::sqrt(std::max(0.0f, (1 + c) * 0.5f));
        float zq = std::sqrt(std::max(0.0f, (1 - c) * 0.5f));
        t->SetRotation({0, 0, s < 0 ? -zq : zq, w});
        written_.push_back(rb);
    }
    // After every write, so a body under another body's object keeps the version it ended up with.
    for (Rigidbody2D* rb : written_) rb->syncedVersion_ = rb->transform()->version();
}

// ---------------------------------------------------------------------------------------------- filtering

void PhysicsWorld2D::SetIgnore(const Collider2D* a, const Collider2D* b, bool ignore) {
    if (ignore)
        ignored_.insert(PairKey(a, b));
    else
        ignored_.erase(PairKey(a, b));
    // Refilter makes Box2D ask ShouldCollide again about contacts that already exist; without it a
    // touching pair would keep its old answer.
    for (const Collider2D* c : {a, b})
        if (c->fixture_) ToB2(c->fixture_)->Refilter();
}

bool PhysicsWorld2D::IsIgnored(const Collider2D* a, const Collider2D* b) const {
    return !ignored_.empty() && ignored_.count(PairKey(a, b)) != 0;
}

// Both rows are changed so the matrix stays symmetric: ignoring layers 3 and 5 clears bit 5 of row
// 3 and bit 3 of row 5. The caller has to check that both layers are in 0-31.
void PhysicsWorld2D::SetLayerIgnore(int l1, int l2, bool ignore) {
    if (ignore) {
        layerMask_[l1] &= ~(1u << l2);
        layerMask_[l2] &= ~(1u << l1);
    } else {
        layerMask_[l1] |= 1u << l2;
        layerMask_[l2] |= 1u << l1;
    }
    RefilterAll();
}

void PhysicsWorld2D::RefilterAll() {
    for (Collider2D* c : colliders_)
        if (c->fixture_) ToB2(c->fixture_)->Refilter();
}

// Takes the place of Box2D's own category and mask filter. Sensors are asked about as well, so an
// ignored pair raises no trigger events either.
bool PhysicsWorld2D::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    if (LayerIgnored(a->gameObject()->layer(), b->gameObject()->layer())) return false;
    return !IsIgnored(a, b);
}

// ---------------------------------------------------------------------------------------------- contacts

void PhysicsWorld2D::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    // Box2D keeps one contact per chain segment. A ball across two segments counts 1, then 2, and
    // just the first raises an enter.
    if (++touching_[TouchKey(a, b)] != 1) return;
    ContactEvent e;
    e.enter = true;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    e.a = a;
    e.b = b;
    // Sensors get no contact points from Box2D, so a trigger event carries the two colliders
    // alone.
    if (!e.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.pointCount = contact->GetManifold()->pointCount;
        e.normal = FromB2(wm.normal);
        for (int i = 0; i < e.pointCount; ++i) e.points[i] = FromB2(wm.points[i]);
        b2Vec2 at = e.pointCount > 0 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
        // Velocity of b as seen from a: with a at rest and b falling at 5, it is (0, -5). It is
        // read now because the solver may have changed both velocities by the time Dispatch runs.
        e.relativeVelocity = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(at) -
                                    fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
    }
    events_.push_back(std::move(e));
}

void PhysicsWorld2D::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    auto it = touching_.find(TouchKey(a, b));
    // The mirror of BeginContact's count: the exit is queued when the last contact of the pair
    // ends, and a pair that was never counted is ignored.
    if (it == touching_.end() || --it->second > 0) return;
    touching_.erase(it);
    ContactEvent e;
    e.enter = false;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    e.a = a;
    e.b = b;
    events_.push_back(std::move(e));
}

// Box2D calls this when a joint goes because one of its bodies was destroyed, not for
// DestroyJoint. Clearing the handle is what makes Prepare build the joint anew.
void PhysicsWorld2D::SayGoodbye(b2Joint* joint) {
    auto* j = reinterpret_cast<WheelJoint2D*>(joint->GetUserData().pointer);
    if (j && j->joint_ == Handle(static_cast<b2WheelJoint*>(joint))) j->joint_ = nullptr;  // made again later
}

void PhysicsWorld2D::SayGoodbye(b2Fixture* fixture) {
    Collider2D* c = ColliderOf(fixture);
    // DestroyFixture clears fixture_ beforehand, so a removal on purpose stops here. What goes on
    // is a fixture lost along with its rigidbody.
    if (!c || c->fixture_ != Handle(fixture)) return;
    c->fixture_ = nullptr;
    c->body_ = nullptr;
    MarkDirty(c);  // it goes on as a static collider, or on a body further up
}

namespace {
bool Alive(const Collider2D* c) { return c && !c->IsDestroying() && !c->gameObject()->IsDestroying(); }
}  // namespace

// Tells one side of a pair about the other; Dispatch calls it once for each side.
void PhysicsWorld2D::Deliver(const ContactEvent& e, bool sideA) {
    const Ref<Collider2D>& selfRef = sideA ? e.a : e.b;
    const Ref<Collider2D>& otherRef = sideA ? e.b : e.a;
    Collider2D* self = selfRef.get();
    Collider2D* other = otherRef.get();
    // Events may have waited since the step, so either collider can be gone by now. Enters and
    // exits alike are then dropped, for both sides.
    if (!Alive(self) || !Alive(other)) return;

    // The receivers: behaviours on the collider's object, then on its body's object when that is another.
    std::vector<std::pair<Ref<Behaviour>, IPhysics2DCallbacks*>> targets;
    auto collect = [&](GameObject* go) {
        for (auto& comp : go->components())
            if (auto* cb = dynamic_cast<IPhysics2DCallbacks*>(comp.get()))
                if (auto* b = dynamic_cast<Behaviour*>(comp.get())) targets.emplace_back(b, cb);
    };
    collect(self->gameObject());
    Rigidbody2D* selfBody = self->attachedRigidbody();
    if (selfBody && selfBody->gameObject() != self->gameObject()) collect(selfBody->gameObject());
    if (targets.empty()) return;

    Collision2D col;
    if (!e.trigger) {
        col.collider = other;
        col.otherCollider = self;
        col.rigidbody = other->attachedRigidbody();
        col.otherRigidbody = selfBody;
        col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
        col.contactCount = e.pointCount;
        // Box2D's normal runs from a to b; each side gets the one pointing at itself.
        Vector2 n = sideA ? -e.normal : e.normal;
        for (int i = 0; i < e.pointCount; ++i) col.contacts[i] = {e.points[i], n};
        // Seen from the receiver, this is the other's velocity minus its own.
        col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    }
    for (auto& [ref, cb] : targets) {
        Behaviour* b = ref.get();
        // Anything may have changed in an earlier callback: the receiver, either collider.
        if (!b || b->IsDestroying() || !b->isActiveAndEnabled()) continue;
        // A lost receiver is merely skipped, but a lost collider ends the delivery, because the
        // remaining handlers would be given a dead object.
        if (!Alive(selfRef.get()) || !Alive(otherRef.get())) return;
        IPhysics2DCallbacks* handler = cb;
        if (e.trigger) {
            if (e.enter)
                RunLogged([&] { handler->OnTriggerEnter2D(other); });
            else
                RunLogged([&] { handler->OnTriggerExit2D(other); });
        } else {
            if (e.enter)
                RunLogged([&] { handler->OnCollisionEnter2D(col); });
            else
                RunLogged([&] { handler->OnCollisionExit2D(col); });
        }
    }
}

void PhysicsWorld2D::Dispatch() {
    // The flag stops a Dispatch started from within a handler from delivering events out of turn.
    if (events_.empty() || dispatching_) return;
    dispatching_ = true;
    // Callbacks that destroy or disable colliders end contacts, which queue more events: those (exits) go
    // out in the same phase, a few rounds at most.
    for (int round = 0; round < 4 && !events_.empty(); ++round) {
        std::vector<ContactEvent> batch;
        // Handlers may add to events_ while the batch is walked, so the batch is a separate
        // vector. Events left after the fourth round stay queued for the next Dispatch.
        batch.swap(events_);
        for (const ContactEvent& e : batch) {
            Deliver(e, true);
            Deliver(e, false);
        }
    }
    dispatching_ = false;
}

// ---------------------------------------------------------------------------------------------- queries

std::vector<Collider2D*> PhysicsWorld2D::QueryPoint(Vector2 p) {
    // Builds pending colliders and applies moves first, so a collider enabled just before the call
    // can be found.
    Prepare();
    std::vector<Collider2D*> out;
    PointQuery q;
    q.point = ToB2(p);
    q.out = &out;
    b2AABB box;
    // A small box around the point is enough to gather candidates; PointQuery then tests the point
    // itself.
    box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
    b2_.QueryAABB(&q, box);
    // The broad phase reports in the order of its tree, which shifts as things move. Sorting makes
    // the result repeatable.
    std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->order_ < b->order_; });
    return out;
}

}  // namespace engine::physics_detail
