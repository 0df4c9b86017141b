#pragma once
namespace SimpleUi::Interfaces {

// Whether something is shown and focused. Nothing implements it yet.
class IUiState {
public:
    virtual ~IUiState() = default;
    virtual bool IsActive() const = 0;
    virtual bool InFocus() const = 0;
};

}  // namespace SimpleUi::Interfaces
