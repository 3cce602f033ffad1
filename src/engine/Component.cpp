/*
 * Answers a component's questions about name, tag and transform from its game object, and turns
 * changes of the enabled flag into lifecycle calls.
 */
#include "engine/Component.h"

#include "engine/Cancellation.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Transform.h"

namespace engine {

Transform* Component::GetTransform() const { return gameObject->GetTransform(); }

const std::string& Component::Name() const { return gameObject->Name(); }

const std::string& Component::Tag() const { return gameObject->Tag(); }

bool Component::CompareTag(std::string_view tag) const { return gameObject->CompareTag(tag); }

bool Component::IsActiveAndEnabled() const { return enabled && !destroying && gameObject->ActiveInHierarchy(); }

// Setting the current value again does nothing, and the new flag is stored before the lifecycle
// call, so code run by that call already sees it.
void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    // Under an inactive object only the flag changes.
    if (!gameObject->ActiveInHierarchy()) {
        return;
    }
    if (value) {
        Lifecycle::Awaken(this);
    } else {
        Lifecycle::CallDisable(this);
    }
}

CancellationToken Component::GetCancellationTokenOnDestroy() const {
    return gameObject->GetCancellationTokenOnDestroy();
}

} // namespace engine
