#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Object.h"
#include "ui/framework/UIBase.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace UI {

class CustomButton;

// A live counter of one currency (or of the stage's coins) with an add button. It listens to the balance only
// between a bind and the next disable of its object, so a hidden counter never holds a stale subscription.
class CommonCurrencyItem : public UIBase {
public:
    std::string_view TypeName() const override { return "CommonCurrencyItem"; }
    static const engine::FieldList<CommonCurrencyItem>& Fields();

    void Bind(std::string_view currencyKey);
    // The stage's coin balance, in coin notation; the add button is hidden.
    void BindCoin();
    // The amount label from the currency's (or the stage's coin) balance.
    void Refresh();

    engine::Image* IconImage() const;
    const std::string& CurrencyKey() const { return currencyKey; }
    size_t PendingRemoveActions() const { return OnDisableRemoveAction.size(); }

protected:
    void OnDisable() override;
    void DeclareFields(FieldTable& table) override;

private:
    void RunRemoveActions();

    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> amountText;
    engine::Ref<CustomButton> addButton;
    std::string currencyKey;
    bool isCoin = false;
    // Unsubscribes, run once at the next disable.
    std::vector<std::function<void()>> OnDisableRemoveAction;
};

} // namespace UI
