#pragma once
// The message of the injection error an action raises, or "(no error)".
#include <string>

#include "engine/di/InjectionError.h"

namespace di_test {
template <class Fn>
std::string ErrorOf(Fn&& fn) {
    try {
        fn();
    } catch (const engine::di::InjectionError& e) {
        return e.what();
    }
    return "(no error)";
}
}  // namespace di_test
