#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "stage/effects/EffectBase.h"

#include <string>

// The coin text that floats up over a paying customer: the amount, with the coin icon just left of the centred
// text. The customer sets the text, then plays it.
class PayEffect : public EffectBase {
public:
    std::string_view TypeName() const override { return "PayEffect"; }
    static const engine::FieldList<PayEffect>& Fields();

    PoolType GetPoolType() const override { return PoolType::PayEffect; }

    // Shows the text, puts the coin at -0.5 x (the text's preferred width + the text's local x) and lifts the
    // effect 0.25 units.
    void Set(const std::string& coinString);

    engine::Text* CoinText() const { return coinText.Get(); }
    engine::Transform* CoinSprite() const { return coinSprite.Get(); }

protected:
    // The base step, then ":coinText" and ":coinSprite" below the first child.
    void Awake() override;

private:
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Transform> coinSprite;
};
