#pragma once
// A view that receives creation values, in order, before it is first shown. IParametrizedView<> is the
// marker every form shares.
namespace SimpleUi::Interfaces {

template <class... TParams>
class IParametrizedView;

template <>
class IParametrizedView<> {
public:
    virtual ~IParametrizedView() = default;
};

template <class... TParams>
class IParametrizedView : public virtual IParametrizedView<> {
public:
    virtual void Parametrize(TParams... params) = 0;
};

}  // namespace SimpleUi::Interfaces
