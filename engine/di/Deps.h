#pragma once
// How a class tells the injection container what it needs and what it is.
//
//     class GarageController : public IGarageController, public engine::di::IInitializable,
//                              public engine::di::IDisposable {
//     public:
//         using Deps = engine::Deps<GarageView*, IDatabaseService*, std::vector<IGaragePage*>, int>;
//         using Interfaces = engine::Interfaces<IGarageController, engine::di::IInitializable,
//                                               engine::di::IDisposable>;
//         GarageController(GarageView* view, IDatabaseService* db, std::vector<IGaragePage*> pages, int slots);
//         ...
//     };
//
// Deps lists the constructor's parameters, in order and exactly as the constructor takes them:
//   - T*                  the object bound to T (resolved from the container, then its parents)
//   - std::vector<T*>     every object bound to T (this container's first, then the parents')
//   - engine::di::DiContainer*  the container that builds the object
//   - any other type      only from explicit arguments (WithArguments / Instantiate's extra arguments)
// An explicit argument of the parameter's exact type always wins over resolution. A class without Deps is
// built with its default constructor.
//
// Interfaces lists what BindInterfacesTo<T>() and BindInterfacesAndSelfTo<T>() bind T to. The hook
// interfaces (IInitializable, ITickable, IFixedTickable, ILateTickable, IDisposable) that T derives from are
// bound whether listed or not.

namespace engine {

template <class... Params>
struct Deps {};

template <class... Types>
struct Interfaces {};

}  // namespace engine
