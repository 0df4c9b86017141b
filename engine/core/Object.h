#pragma once
// The root of every engine object: an instance id unique for the process, a name, and a liveness token that
// weak handles (Ref<T>) watch. A destroyed object counts as not set.
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
struct Liveness {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    const std::string& name() const { return name_; }
    virtual void SetName(std::string n) { name_ = std::move(n); }

    // The token that Ref<T> holds; it reads null once this object is gone.
    const std::shared_ptr<detail::Liveness>& liveness() const { return liveness_; }

protected:
    std::string name_;

private:
    friend class GameObject;
    // Takes over the identity (instance id and liveness token) of an object that was rebuilt in place, so
    // every handle to the old one reaches this one (a transform turning into a rect transform).
    void AdoptIdentity(int instanceId, std::shared_ptr<detail::Liveness> liveness) {
        instanceId_ = instanceId;
        liveness_ = std::move(liveness);
        liveness_->object = this;
    }

    int instanceId_;
    std::shared_ptr<detail::Liveness> liveness_;
};

// A weak handle to an engine object. It reads as empty once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* p) {             // NOLINT: implicit, like a pointer
        if (p) {
            live_ = static_cast<const Object*>(p)->liveness();
            ptr_ = p;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}  // NOLINT

    T* get() const { return (live_ && live_->object) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() {
        live_.reset();
        ptr_ = nullptr;
    }

private:
    std::shared_ptr<detail::Liveness> live_;
    T* ptr_ = nullptr;
};

}  // namespace engine
