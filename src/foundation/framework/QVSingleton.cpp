#include "foundation/framework/QVSingleton.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"

#include <vector>

namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

void QVSingletonRegistry::AddReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void QVSingletonRegistry::ResetAll() {
    for (auto& reset : Resets()) {
        reset();
    }
}

engine::GameObject* QVSingletonRegistry::InstantiateTemplate(const std::string& fullTypeName) {
    // Manager templates are optional content: a missing one is no error, the caller makes a bare object.
    std::string path = "QVSingleton/" + fullTypeName;
    if (!engine::Resources::Exists<engine::ObjectTemplate>(path)) {
        return nullptr;
    }
    auto found = engine::Resources::Load<engine::ObjectTemplate>(path);
    return found ? engine::Instantiate(*found) : nullptr;
}
