#include "ui/popups/CommonCurrencyItem.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/resources/ResourceLoader.h"
#include "foundation/util/DataUtil.h"
#include "foundation/util/StringUtil.h"
#include "game/services/CurrencyState.h"
#include "game/services/ItemService.h"
#include "stage/InGameManager.h"
#include "ui/framework/FieldTable.h"
#include "ui/widgets/CustomButton.h"

#include <memory>
#include <utility>

namespace UI {

const engine::FieldList<CommonCurrencyItem>& CommonCurrencyItem::Fields() {
    static const engine::FieldList<CommonCurrencyItem> list;
    return list;
}

void CommonCurrencyItem::DeclareFields(FieldTable& table) {
    table.Add("iconImage", iconImage);
    table.Add("amountText", amountText);
    table.Add("addButton", addButton);
    UIBase::DeclareFields(table);
}

engine::Image* CommonCurrencyItem::IconImage() const {
    return iconImage.Get();
}

void CommonCurrencyItem::Bind(std::string_view key) {
    currencyKey = std::string(key);
    isCoin = false;
    if (engine::Image* icon = iconImage.Get()) {
        icon->SetSprite(ResourceLoader::LoadCurrencyIcon(key));
    }
    // A rebind replaces the subscription instead of adding a second one.
    RunRemoveActions();
    if (std::shared_ptr<CurrencyState> state = ItemService::GetCurrencyState(key)) {
        const engine::EventHandle handle = state->OnChangedData().Add(this, [this] { Refresh(); });
        std::weak_ptr<CurrencyState> weak = state;
        OnDisableRemoveAction.emplace_back([weak, handle] {
            if (std::shared_ptr<CurrencyState> held = weak.lock()) {
                held->OnChangedData().Remove(handle);
            }
        });
    }
    // The add button opens the event store for the current event's currency and the store for any other once
    // those screens exist; it is hidden while the event store of its own currency is open.
    Refresh();
}

void CommonCurrencyItem::BindCoin() {
    currencyKey.clear();
    isCoin = true;
    RunRemoveActions();
    if (engine::Image* icon = iconImage.Get()) {
        icon->SetSprite(ResourceLoader::LoadCoinIcon());
    }
    if (CustomButton* add = addButton.Get()) {
        add->GetGameObject()->SetActive(false);
    }
    if (InGameManager* stage = InGameManager::Instance()) {
        const engine::EventHandle handle = stage->OnChangedCoin().Add(this, [this] { Refresh(); });
        // The stage manager dies with the main scene; a counter outliving it has nothing to unsubscribe from.
        OnDisableRemoveAction.emplace_back([held = engine::Ref<InGameManager>(stage), handle] {
            if (held) {
                held->OnChangedCoin().Remove(handle);
            }
        });
    }
    Refresh();
}

void CommonCurrencyItem::Refresh() {
    engine::Text* amount = amountText.Get();
    if (amount == nullptr) {
        return;
    }
    if (isCoin) {
        if (const InGameManager* stage = InGameManager::Instance()) {
            amount->SetText(Utils::DataUtil::ToCoinString(stage->CoinAmount()));
        }
        return;
    }
    if (currencyKey.empty()) {
        return;
    }
    std::shared_ptr<CurrencyState> state = ItemService::GetCurrencyState(currencyKey);
    amount->SetText(Utils::StringUtil::FormatFiat(state ? state->Amount() : 0));
}

void CommonCurrencyItem::OnDisable() {
    RunRemoveActions();
}

void CommonCurrencyItem::RunRemoveActions() {
    std::vector<std::function<void()>> actions;
    actions.swap(OnDisableRemoveAction);
    for (const auto& action : actions) {
        action();
    }
}

} // namespace UI
