#pragma once
namespace SimpleUi::Interfaces {

// A window that stays visible, without focus, when a window of its own kind opens over it.
class INoneHidden {
public:
    virtual ~INoneHidden() = default;
};

}  // namespace SimpleUi::Interfaces
