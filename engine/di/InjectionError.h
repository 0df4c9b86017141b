#pragma once
// What the container and the signal bus throw: a missing or ambiguous binding, a circular dependency, a
// missing argument, a signal fired without declaration. The message names the types involved.
#include <stdexcept>
#include <string>

namespace engine::di {

class InjectionError : public std::runtime_error {
public:
    explicit InjectionError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine::di
