#pragma once
namespace SimpleUi::Interfaces {

// A view filed under a key of its own; a collection reads the key once, when it adds the view.
template <class TKey>
class IUniqueView {
public:
    virtual ~IUniqueView() = default;
    virtual TKey Key() const = 0;
};

}  // namespace SimpleUi::Interfaces
