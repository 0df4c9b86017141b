#pragma once
// Where all time comes from: the system clock in the game, a manual clock in tests and the headless runner.
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed origin; never goes backwards.
    virtual double Now() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock() : origin_(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
    }

private:
    std::chrono::steady_clock::time_point origin_;
};

class ManualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) {
        if (seconds > 0) now_ += seconds;
    }
    void Set(double seconds) {
        if (seconds > now_) now_ = seconds;
    }

private:
    double now_ = 0.0;
};

}  // namespace engine
