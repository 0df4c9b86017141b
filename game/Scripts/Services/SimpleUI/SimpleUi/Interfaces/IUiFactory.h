#pragma once
// Makes a view from creation values: IUiFactory<TParam1, ..., TView> has TView* Create(TParam1, ...).
// IUiFactory<> is the marker every factory shares.
#include "Scripts/Services/SimpleUI/SimpleUi/Interfaces/TypePack.h"

namespace SimpleUi::Interfaces {

template <class... Ts>
class IUiFactory;

template <>
class IUiFactory<> {
public:
    virtual ~IUiFactory() = default;
};

namespace detail {
template <class TView, class Values>
class FactoryOf;
template <class TView, class... TParams>
class FactoryOf<TView, Pack<TParams...>> {
public:
    virtual ~FactoryOf() = default;
    virtual TView* Create(TParams... params) = 0;
};
}  // namespace detail

template <class... Ts>
class IUiFactory : public virtual IUiFactory<>, public detail::FactoryOf<detail::ViewOf<Ts...>, detail::ValuesOf<Ts...>> {};

}  // namespace SimpleUi::Interfaces
