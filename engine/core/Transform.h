#pragma once
// Position, rotation and scale relative to the parent; world values derive through the parent chain.
// Children are kept in order (the sibling index), which is also the interface's draw order.
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
public:
    // Every transform is allocated with room for the largest transform type, so that an object's transform
    // can turn into a rect transform in place (GameObject::AddComponent<RectTransform>) and keep its identity:
    // the same address, instance id and handles, and the tweens and references taken to it before.
    static constexpr std::size_t kStorageBytes = 288;
    static void* operator new(std::size_t size);
    static void operator delete(void* p);

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    // The first direct child with this name, or null. A path "a/b" walks down.
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* t) const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Changed();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Changed();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Changed();
    }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    // Moves along the object's own axes (scaled by nothing but the rotation).
    void Translate(Vector3 delta) { SetPosition(position() + rotation() * delta); }
    void TranslateWorld(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDeg) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDeg)); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return rotation().Inverse() * d; }

    // Bumped on every change of this transform or of any parent; renderers use it to cache.
    uint64_t version() const;

protected:
    virtual void OnTransformChanged() {}
    // After SetParent has finished (the new parent set, the world values restored when asked).
    virtual void OnParentChanged(bool worldPositionStays) { (void)worldPositionStays; }

private:
    friend class GameObject;
    friend class World;
    void Changed();
    void DetachFromParent();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    uint64_t version_ = 1;
};

}  // namespace engine
