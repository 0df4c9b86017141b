#pragma once
// The state a window receives. Exactly three exist; they are compared by identity as well as by value.
namespace SimpleUi::Models {

class UiWindowState {
public:
    static const UiWindowState IsActiveAndFocus;
    static const UiWindowState IsActiveNotFocus;
    static const UiWindowState NotActiveNotFocus;

    bool IsActive() const { return isActive_; }
    bool InFocus() const { return inFocus_; }

    UiWindowState(const UiWindowState&) = delete;
    UiWindowState& operator=(const UiWindowState&) = delete;

private:
    constexpr UiWindowState(bool isActive, bool inFocus) : isActive_(isActive), inFocus_(inFocus) {}
    bool isActive_;
    bool inFocus_;
};

inline const UiWindowState UiWindowState::IsActiveAndFocus{true, true};
inline const UiWindowState UiWindowState::IsActiveNotFocus{true, false};
inline const UiWindowState UiWindowState::NotActiveNotFocus{false, false};

}  // namespace SimpleUi::Models
