#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <string_view>

namespace ObjectDestroy {

// Removes its object destroyDelay seconds (scaled time) after it starts: left on short-lived pieces of a template,
// such as a coin burst's arrival sparkle, so they clean up after themselves.
class ObjectDestroyer : public engine::Component {
public:
    std::string_view TypeName() const override { return "ObjectDestroyer"; }
    static const engine::FieldList<ObjectDestroyer>& Fields();

    float destroyDelay = 3; // a negative or broken value destroys at the end of the first frame

protected:
    void Start() override;

private:
    engine::Task<> DestroyLater(float seconds);
};

} // namespace ObjectDestroy
