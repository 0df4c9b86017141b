/*
 * Stamps each new object with a process-wide id and a liveness token that its destructor nulls.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int> g_nextInstanceId{1};
}

Object::Object() : instanceId_(g_nextInstanceId++), liveness_(std::make_shared<detail::Liveness>()) {
    liveness_->object = this;
}

Object::~Object() { liveness_->object = nullptr; }

}  // namespace engine
