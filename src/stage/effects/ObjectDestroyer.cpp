/*
 * Start launches a detached coroutine that waits out the delay and then destroys the whole object,
 * not just this component.
 */
#include "stage/effects/ObjectDestroyer.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"

#include <cmath>

namespace ObjectDestroy {

const engine::FieldList<ObjectDestroyer>& ObjectDestroyer::Fields() {
    static const auto list = engine::FieldList<ObjectDestroyer>().Add("destroyDelay", &ObjectDestroyer::destroyDelay);
    return list;
}

void ObjectDestroyer::Start() {
    DestroyLater(destroyDelay).Forget();
}

engine::Task<> ObjectDestroyer::DestroyLater(float seconds) {
    // A NaN fails this test too and skips the wait. Otherwise the delay is rounded to whole
    // milliseconds: 0.25 becomes 250.
    if (seconds > 0) {
        co_await engine::Tasks::Delay(static_cast<int>(std::lround(seconds * 1000.0f)));
    }
    engine::GameObject::Destroy(GetGameObject());
}

} // namespace ObjectDestroy
