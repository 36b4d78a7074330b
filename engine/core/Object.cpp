// Object identity and the dead-reference error.
#include "engine/core/Object.h"

#include <atomic>
#include <stdexcept>

namespace Eng {

namespace {
// Hands each object an atomic id, counting from 1, and a fresh LifeToken; destruction calls Die,
// which does nothing after an earlier MarkDead.
std::atomic<std::uint64_t> gNextInstanceId{1};
}

Object::Object() : instanceId_(gNextInstanceId++), token_(std::make_shared<LifeToken>()) {}

Object::~Object() { token_->Die(); }

void ThrowDeadReference() {
    throw std::logic_error("The object of this reference has been destroyed");
}

}  // namespace Eng
