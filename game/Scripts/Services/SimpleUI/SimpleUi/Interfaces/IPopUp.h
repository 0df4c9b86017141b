#pragma once
namespace SimpleUi::Interfaces {

// A window that opens over the window beneath it without hiding it.
class IPopUp {
public:
    virtual ~IPopUp() = default;
};

}  // namespace SimpleUi::Interfaces
