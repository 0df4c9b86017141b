/*
 * Stores each transform's local values and works out world values by walking up the parent chain;
 * world setters convert back through the parent. An object is listed either among its parent's
 * children or, without a parent, among its scene's roots, and re-parenting and sibling moves keep
 * those lists right. Changes are stamped from one shared counter so that caches can tell when a
 * chain has moved.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Shared by all transforms, so a later change has a higher number wherever it happens; version()
// relies on this.
uint64_t g_transformVersion = 1;
}

// Allocates the full storage whatever size is asked for, which leaves room to turn the object into
// a larger transform type in place.
void* Transform::operator new(std::size_t size) {
    if (size > kStorageBytes) throw std::length_error("[Transform] A transform type is larger than its storage");
    return ::operator new(kStorageBytes);
}

void Transform::operator delete(void* p) { ::operator delete(p); }

void Transform::Changed() {
    version_ = ++g_transformVersion;
    OnTransformChanged();
}

// Takes the highest stamp in the chain, so a parent's change reaches its children without visiting
// them: own stamp 5 under a parent at 9 gives 9.
uint64_t Transform::version() const {
    uint64_t v = version_;
    for (Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Each path part takes the first child of that name and never goes back: if two children are
// called "a", "a/b" searches only the first. An empty part matches only a child with an empty
// name.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
    } else if (Scene* s = gameObject()->scene()) {
        const auto& roots = s->roots_;
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

// The index counts positions after the item is taken out: moving A to 1 in [A, B, C] gives [B, A,
// C]. It is clamped, so -1 means first and 99 last here; an item not in the list changes nothing.
template <class T>
static void MoveTo(std::vector<T>& v, T item, int index) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it == v.end()) return;
    v.erase(it);
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, item);
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        MoveTo(parent_->children_, this, index);
        // Sibling order is draw order, so the parent is stamped and all its children report a new
        // version.
        parent_->Changed();
    } else if (Scene* s = gameObject()->scene()) {
        MoveTo(s->roots_, gameObject(), index);
    }
}

// Passes the full size, one past the last position once the item is out, and lets MoveTo clamp it.
void Transform::SetAsLastSibling() {
    if (parent_)
        SetSiblingIndex(static_cast<int>(parent_->children_.size()));
    else if (Scene* s = gameObject()->scene())
        SetSiblingIndex(static_cast<int>(s->roots_.size()));
}

// A transform counts as a child of itself, which also makes SetParent refuse to parent an object
// to itself.
bool Transform::IsChildOf(const Transform* t) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == t) return true;
    return false;
}

// Neither adds the object to the scene's roots nor stamps a change; a caller that keeps the object
// must list it as a root.
void Transform::DetachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) throw std::logic_error("[Transform] Cannot parent an object to its own child");
    GameObject* go = gameObject();
    if (parent && parent->gameObject()->pool_ != go->pool_)
        throw std::logic_error("[Transform] Cannot parent a scene object to a prefab asset or the other way round");
    // World values must be read while the old parent is still set.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();

    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (go->scene_) {
        std::erase(go->scene_->roots_, go);
    }
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        go->MoveToScene(parent->gameObject()->scene_);
    } else if (go->scene_) {
        go->scene_->roots_.push_back(go);
    }

    if (worldPositionStays) {
        // These setters convert through parent_, so they must run after the new parent is in
        // place.
        SetPosition(wp);
        SetRotation(wr);
        if (parent) {
            Vector3 ps = parent->lossyScale();
            // A world scale of 6 under a parent scale of 2 gives 3; a parent scale of 0 gives 0
            // instead of infinity.
            auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
            localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        } else {
            localScale_ = ws;
        }
    }
    // Needed even when the setters above have stamped: localScale_ was written directly, and
    // without worldPositionStays nothing has been stamped yet.
    Changed();
    OnParentChanged(worldPositionStays);
    go->RefreshActiveInHierarchy();
}

// Each parent's matrix goes on the left, so a point passes through the local transform first and
// the root's last.
Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    for (Transform* p = parent_; p; p = p->parent_)
        m = Matrix4x4::TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
    return m;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_);
}

void Transform::SetPosition(Vector3 p) {
    if (!parent_)
        localPosition_ = p;
    else
        localPosition_ = parent_->worldToLocalMatrix().MultiplyPoint3x4(p);
    Changed();
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up.
    localRotation_ = parent_ ? (parent_->rotation().Inverse() * q).normalized() : q.normalized();
    Changed();
}

// Multiplies axis by axis and ignores rotation, so it is only approximate for a rotated child of
// an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

}  // namespace engine
