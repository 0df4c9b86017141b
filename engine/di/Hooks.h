#pragma once
// What an object bound in a context may implement to take part in the context's life:
//   IInitializable::Initialize  once, when the context starts (after installing, after non-lazy creation)
//   ITickable::Tick             every frame, in the Update phase (after the behaviours' Update)
//   IFixedTickable::FixedTick   every physics step, in the FixedUpdate phase
//   ILateTickable::LateTick     every frame, in the LateUpdate phase
//   IDisposable::Dispose        once, when the context ends (scene unload; the project context at exit)
// A hook runs for the objects bound to its interface in that context (BindInterfacesTo binds them). Within a
// context they run by execution order (DiContainer::BindExecutionOrder, default 0, lower first), then in
// binding order; Dispose runs in exactly the reverse order of Initialize.
//
// IInjectable is how components and plain objects receive their fields: Inject(container) is called once,
// after construction (constructor injection comes first) and, for components in a scene or a prefab copy,
// before their Awake. "Injection methods" are simply called from it:
//
//     class GarageWindow : public engine::Behaviour, public engine::di::IInjectable {
//     public:
//         void Inject(engine::di::DiContainer& c) override {
//             database_ = c.Resolve<IDatabaseService>();
//             AddControllers(c.ResolveAll<IWindowController>());
//         }
//     };
// Plain classes built by the container may also just have a non-virtual `void Inject(DiContainer&)`.

namespace engine::di {

class DiContainer;

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

class IFixedTickable {
public:
    virtual ~IFixedTickable() = default;
    virtual void FixedTick() = 0;
};

class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

class IInjectable {
public:
    virtual ~IInjectable() = default;
    virtual void Inject(DiContainer& container) = 0;
};

}  // namespace engine::di
