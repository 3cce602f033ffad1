/*
 * Gives each object a distinct id and a life record that its destructor clears.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int64_t> nextInstanceId{1};
}

Object::Object() : life(std::make_shared<detail::ObjectLife>()), instanceId(nextInstanceId++) { life->target = this; }

Object::~Object() { life->target = nullptr; }

} // namespace engine
