#include "foundation/framework/QVSingleton.h"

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
    // Manager templates are optional content; wired to the template loader once it exists.
    (void)fullTypeName;
    return nullptr;
}
