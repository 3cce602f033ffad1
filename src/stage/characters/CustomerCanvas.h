#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <map>
#include <string>

namespace engine {
class GameObject;
class SpriteRenderer;
class Text;
} // namespace engine

// The bubble over a customer's head: the eating progress bar, or the ordered product's icon with the units still
// to come. Both groups start hidden.
class CustomerCanvas : public engine::Component {
public:
    enum class InterfaceType { Progress = 0, Order = 1 };

    std::string_view TypeName() const override { return "CustomerCanvas"; }
    static const engine::FieldList<CustomerCanvas>& Fields();

    void Show(InterfaceType type);
    void Hide(InterfaceType type);
    bool IsShown(InterfaceType type) const;
    // The bar slides from -max (empty) to 0 (full) along its local x; the rate is held in [0, 1].
    void SetProgressRate(float rate);
    // The order bubble shows the product's sprite and the count as a plain decimal number.
    void SetOrder(const std::string& productKey, int amount);
    void SetOrderCount(int amount);

    float ProgressBarMaxX() const { return progressBarMaxX; }
    engine::SpriteRenderer* ProgressBar() const;
    engine::SpriteRenderer* ProductIconRenderer() const;
    engine::Text* OrderCountText() const;

    engine::Ref<engine::GameObject> progressGroup;
    engine::Ref<engine::SpriteRenderer> progressBar;
    engine::Ref<engine::GameObject> orderGroup;
    engine::Ref<engine::SpriteRenderer> productIconRenderer;
    engine::Ref<engine::Text> orderCountText;

protected:
    // The bar's length from its sprite (pixels x 0.01), the groups by type, all hidden.
    void Awake() override;
    bool WantsFrameCallbacks() const override { return false; }

private:
    engine::GameObject* Group(InterfaceType type) const;

    float progressBarMaxX = 0;
    std::map<InterfaceType, engine::Ref<engine::GameObject>> groupByType;
};
