#pragma once
// The type lists behind the collections' variadic forms: the view type comes last in their parameter lists
// (UiListCollection<int, std::string, RowView>), so the lists are split into the values and the view.
namespace SimpleUi::Interfaces::detail {

template <class... Ts>
struct Pack {};

template <class... Ts>
struct SplitLast;
template <class T>
struct SplitLast<T> {
    using Last = T;
    using Init = Pack<>;
};
template <class T, class... Ts>
struct SplitLast<T, Ts...> {
    using Last = typename SplitLast<Ts...>::Last;
    template <class P>
    struct Prepend;
    template <class... Ps>
    struct Prepend<Pack<Ps...>> {
        using type = Pack<T, Ps...>;
    };
    using Init = typename Prepend<typename SplitLast<Ts...>::Init>::type;
};

// The view type of a parameter list (its last type) and the creation values before it.
template <class... Ts>
using ViewOf = typename SplitLast<Ts...>::Last;
template <class... Ts>
using ValuesOf = typename SplitLast<Ts...>::Init;

}  // namespace SimpleUi::Interfaces::detail
