#include "foundation/framework/QVSingleton.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Resources.h"

#include <string>

engine::GameObject* QVSingletonRegistry::InstantiateTemplate(const std::string& fullTypeName) {
    // Manager templates are optional content: a missing one is no error, the caller makes a bare object.
    std::string path = "QVSingleton/" + fullTypeName;
    if (!engine::Resources::Exists<engine::ObjectTemplate>(path)) {
        return nullptr;
    }
    auto found = engine::Resources::Load<engine::ObjectTemplate>(path);
    return found ? engine::Instantiate(*found) : nullptr;
}
