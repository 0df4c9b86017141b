#pragma once
// Asks the store for its rating dialog; fire-and-forget (the outcome never comes back, failures are logged).
class IRatingService {
public:
    virtual ~IRatingService() = default;
    virtual void Rate() = 0;
};
