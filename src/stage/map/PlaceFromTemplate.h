#pragma once

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "foundation/util/CoordinateUtil.h"
#include "foundation/util/StringUtil.h"

#include <string_view>

// A stage object built from its template under the parent, named without the clone mark and standing upright at
// the cell's centre. Null when the template builds nothing, or (logged under the given name, the object gone) when
// it carries no T.
template <class T>
T* PlaceFromTemplate(const engine::ObjectTemplate& prefab, engine::Transform* parent, engine::Vector2Int cell,
                     std::string_view templateName) {
    engine::GameObject* object = engine::Instantiate(prefab, parent);
    if (object == nullptr) {
        return nullptr;
    }
    auto* placed = object->GetComponent<T>();
    if (placed == nullptr) {
        engine::Log::Error("The template of {} carries no {}", templateName, engine::TypeName<T>());
        engine::GameObject::DestroyImmediate(object);
        return nullptr;
    }
    object->SetName(Utils::StringUtil::RemoveCloneText(object->Name()));
    engine::Transform* transform = object->GetTransform();
    transform->SetPosition(Utils::CoordinateUtil::ToWorld(cell));
    transform->SetEulerAngles({});
    transform->SetLocalScale(engine::Vector3::One());
    return placed;
}
