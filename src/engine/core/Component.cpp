#include "engine/core/Component.h"

#include "engine/core/Cancellation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"

namespace engine {

// A component dropped without a destroy (never attached, or freed with the scene) still ends its tasks.
Component::~Component() { CancelOwnTasks(); }

Transform* Component::GetTransform() const { return gameObject->GetTransform(); }

const std::string& Component::Name() const { return gameObject->Name(); }

const std::string& Component::Tag() const { return gameObject->Tag(); }

bool Component::CompareTag(std::string_view tag) const { return gameObject->CompareTag(tag); }

bool Component::IsActiveAndEnabled() const { return enabled && !destroying && gameObject->ActiveInHierarchy(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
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
    if (!destroySource) {
        // Linked to the object's, so destroying either ends this component's tasks. A component not yet added
        // to an object (a task started from its constructor) ends with its own destruction only.
        destroySource = std::make_shared<CancellationSource>(
            gameObject != nullptr ? CancellationSource::CreateLinked({gameObject->GetCancellationTokenOnDestroy()})
                                  : CancellationSource());
        if (destroying || IsDestroyed()) {
            destroySource->Cancel();
        }
    }
    return destroySource->Token();
}

void Component::CancelOwnTasks() {
    if (destroySource) {
        destroySource->Cancel();
    }
}

} // namespace engine
