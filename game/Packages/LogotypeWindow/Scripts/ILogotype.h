/*
 * Holds one callback that other code can set on the splash and read back.
 */
#pragma once
#include <functional>

class ILogotype {
public:
    virtual ~ILogotype() = default;
    virtual const std::function<void()>& OnAnimationComplete() const = 0;
    virtual void SetOnAnimationComplete(std::function<void()> action) = 0;
};
