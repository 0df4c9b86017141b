/*
 * Implements the object tree: creating objects, attaching components, passing activity down to
 * children and queueing destruction. Each change first brings the object's own links and flags up
 * to date and then tells its World, which runs the life-cycle callbacks. Objects whose pool has no
 * life cycle (prefab assets) get the same bookkeeping but no callbacks.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {

// ---------------------------------------------------------------------------------------------- Component

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

World& Component::world() const { return gameObject_ ? gameObject_->world() : World::Current(); }

const std::string& Component::name() const {
    // The name is returned by reference, so the fallback must outlive the call.
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

void Component::SetName(std::string n) {
    if (gameObject_) gameObject_->SetName(std::move(n));
}

void Behaviour::SetEnabled(bool e) {
    if (enabled_ == e) return;
    // Set before the world is told, so callbacks that ask isActiveAndEnabled get the new answer.
    enabled_ = e;
    // A behaviour on no object, or on a prefab asset, has no life cycle to follow.
    if (GameObject* go = gameObject(); go && !go->IsPrefabAsset()) go->world().OnBehaviourEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

// ---------------------------------------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name) {
    name_ = std::move(name);
    auto t = std::unique_ptr<Transform>(new Transform());
    t->gameObject_ = this;
    transform_ = t.get();
    // The transform must stay at slot 0: EndTransformInPlace and AdoptTransform reach it through
    // components_.front().
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order of adding; the transform (first) last.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    if (parent) {
        GameObject* p = parent->gameObject();
        // Taking the parent's pool keeps a child of a prefab asset an asset as well, and a child
        // of a scene object in that object's world.
        GameObject* go = p->pool_->Make(std::move(name));
        go->scene_ = p->scene_;
        go->layer_ = p->layer_;
        parent->children_.push_back(go->transform_);
        go->transform_->parent_ = parent;
        // Under an inactive parent the child starts with activeSelf true but activeInHierarchy
        // false.
        go->activeInHierarchy_ = p->activeInHierarchy_;
        return go;
    }
    World& w = World::Current();
    GameObject* go = w.pool().Make(std::move(name));
    Scene* s = w.scenes().GetActiveScene();
    go->scene_ = s;
    // Only roots are listed in a scene; children are reached through their parent. With no active
    // scene the object belongs to none.
    if (s) s->roots_.push_back(go);
    return go;
}

GameObject* GameObject::AddChild(std::string name) { return Create(std::move(name), transform_); }

Scene* GameObject::scene() const { return scene_; }

World& GameObject::world() const {
    if (World* w = pool_ ? pool_->world() : nullptr) return *w;
    return World::Current();
}

bool GameObject::IsPrefabAsset() const { return pool_ && !pool_->lifecycle(); }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("[GameObject] A layer must be between 0 and 31");
    layer_ = layer;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // The back pointer comes first because the world may run callbacks on the component from
    // OnComponentAdded, and those need its object.
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (pool_->lifecycle())
        if (auto* b = dynamic_cast<Behaviour*>(raw)) world().OnComponentAdded(b);
}

// First half of changing the transform's type. Until AdoptTransform has run, transform_ points to
// an ended object and slot 0 is empty, so only the construction of the new transform may come
// between the two.
GameObject::TransformCarry GameObject::EndTransformInPlace() {
    Transform* old = transform_;
    TransformCarry carry;
    carry.instanceId = old->GetInstanceID();
    carry.liveness = old->liveness();
    carry.parent = old->parent_;
    carry.children = std::move(old->children_);
    carry.localPosition = old->localPosition_;
    carry.localRotation = old->localRotation_;
    carry.localScale = old->localScale_;
    carry.version = old->version_;
    carry.destroyListeners = std::move(old->destroyListeners_);
    // The storage belongs to the component list; it is reused, not freed.
    (void)components_.front().release();
    // Ends the object without freeing its memory. What the new transform needs was moved or copied
    // out above, since the old members are gone after this.
    old->~Transform();
    return carry;
}

void GameObject::AdoptTransform(Transform* t, TransformCarry carry) {
    // Taking over the id and the liveness record is what keeps existing handles valid for the new
    // transform.
    t->AdoptIdentity(carry.instanceId, std::move(carry.liveness));
    t->gameObject_ = this;
    t->parent_ = carry.parent;
    t->children_ = std::move(carry.children);
    t->localPosition_ = carry.localPosition;
    t->localRotation_ = carry.localRotation;
    t->localScale_ = carry.localScale;
    t->version_ = carry.version;
    t->destroyListeners_ = std::move(carry.destroyListeners);
    // The address is unchanged; the links are rewritten with the new object's pointer all the same.
    if (t->parent_)
        for (auto*& c : t->parent_->children_)
            if (static_cast<void*>(c) == static_cast<void*>(t)) c = t;
    for (auto* c : t->children_) c->parent_ = t;
    transform_ = t;
    components_.front().reset(t);
    t->Changed();  // renderers and layout see a new kind of transform
}

void GameObject::RefreshActiveInHierarchy() {
    std::vector<std::pair<GameObject*, bool>> changes;
    // Flags are settled for the whole subtree before the first callback runs, so a callback never
    // sees it half switched.
    PropagateActive(this, changes);
    if (!pool_->lifecycle()) return;
    World& w = world();
    // Handles: an OnEnable or OnDisable may destroy an object further down the list.
    std::vector<std::pair<Ref<GameObject>, bool>> todo(changes.begin(), changes.end());
    for (auto& [r, nowActive] : todo) {
        GameObject* g = r.get();
        if (!g || g->destroying_) continue;
        if (nowActive)
            w.OnActivated(g);
        else
            w.OnDeactivated(g);
    }
}

void GameObject::PropagateActive(GameObject* go, std::vector<std::pair<GameObject*, bool>>& changes) {
    Transform* p = go->transform_->parent();
    bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    // Switching a parent on does not wake a child that is off itself: false && true stays false,
    // equal to its old value, so the walk stops there and its subtree stays asleep.
    bool now = go->activeSelf_ && parentActive;
    if (now == go->activeInHierarchy_) return;  // nothing below changes either
    // Must be written before the recursion, because each child reads its parent's flag. Parents
    // therefore also come before their children in changes.
    go->activeInHierarchy_ = now;
    changes.emplace_back(go, now);
    for (auto* c : go->transform_->children()) PropagateActive(c->gameObject(), changes);
}

// Updates only the scene pointers of the subtree; the caller keeps the scenes' root lists in step.
void GameObject::MoveToScene(Scene* s) {
    scene_ = s;
    for (auto* c : transform_->children()) c->gameObject()->MoveToScene(s);
}

// Under an inactive parent only activeSelf changes and no callback runs; the new value takes
// effect once the parent becomes active.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

// ---------------------------------------------------------------------------------------------- free functions

namespace {
// The world an object lives in: its own for scene objects and their components, else the current one.
World& WorldOf(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) return go->world();
    if (auto* c = dynamic_cast<Component*>(obj)) return c->world();
    return World::Current();
}
}  // namespace

void Destroy(Object* obj) {
    if (!obj) return;
    WorldOf(obj).MarkDestroy(obj);
}

void DestroyImmediate(Object* obj) {
    if (!obj) return;
    WorldOf(obj).DestroyNow(obj);
}

void DontDestroyOnLoad(GameObject* obj) {
    if (!obj || obj->IsPrefabAsset()) return;
    // Scenes list roots only, so the whole tree moves with its root even when a child was passed.
    GameObject* root = obj->transform()->root()->gameObject();
    Scene* ddol = root->world().scenes().dontDestroyOnLoadScene();
    // Without this check a second call would remove the root and append it again, changing its
    // place in the list.
    if (root->scene_ == ddol) return;
    if (root->scene_) std::erase(root->scene_->roots_, root);
    ddol->roots_.push_back(root);
    root->MoveToScene(ddol);
}

}  // namespace engine
