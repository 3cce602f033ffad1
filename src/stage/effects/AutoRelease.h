#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "stage/effects/IPoolObject.h"

// A pooled visual whose pool type is set on its template. This kind never ends by itself; the kinds below give
// themselves back when their animation or particles end.
class AutoRelease : public engine::Component, public IPoolObject {
public:
    std::string_view TypeName() const override { return "AutoRelease"; }
    static const engine::FieldList<AutoRelease>& Fields();

    engine::Component& PoolComponent() override { return *this; }
    PoolType GetPoolType() const override { return type; }
    void Reset() override {}

    // Back to the running stage's pool; without a running stage the object is only switched off.
    void Release();

protected:
    bool WantsFrameCallbacks() const override { return false; }

    PoolType type = PoolType::ReceiveProduct;
};
