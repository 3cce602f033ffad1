/*
 * Shows a short message in one of the template's colour themes and hides it after a delay. Awake
 * indexes the themes by their enum value; each bind then fills the icon, text and background and
 * restarts the hide timer. The timer hangs on cancelSource, which is replaced on every bind and
 * linked to the toast's destruction, so at most one timer is pending and none outlives the toast.
 */
#include "ui/popups/CommonToast.h"

#include "engine/assets/MathCodecs.h"
#include "engine/assets/ReferenceResolver.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/util/CommonUtil.h"
#include "foundation/util/Translator.h"
#include "ui/framework/FieldTable.h"

#include <utility>

namespace UI {

const engine::FieldList<CommonToast::ThemeData>& CommonToast::ThemeData::Fields() {
    static const auto list = engine::FieldList<ThemeData>()
                                 .Add("background", &ThemeData::background)
                                 .Add("textColor", &ThemeData::textColor)
                                 .Add("theme", &ThemeData::theme);
    return list;
}

const engine::FieldList<CommonToast>& CommonToast::Fields() {
    // Includes the base class's list, so the inherited fields stay part of the toast's own.
    static const auto list =
        engine::FieldList<CommonToast>().Include(UI::Fields()).Add("themeDatas", &CommonToast::themeDatas);
    return list;
}

void CommonToast::DeclareFields(FieldTable& table) {
    table.Add("iconImage", iconImage);
    table.Add("backgroundImage", backgroundImage);
    table.Add("messageText", messageText);
    UI::DeclareFields(table);
}

void CommonToast::Awake() {
    UI::Awake();
    // Gives the first bind a live source to cancel, so it needs no special case.
    cancelSource = engine::CancellationSource::CreateLinked({GetCancellationTokenOnDestroy()});
    dataByTheme.clear();
    for (const ThemeData& data : themeDatas) {
        // emplace does not overwrite, so of two entries with the same theme the earlier one in the
        // template stays.
        if (!dataByTheme.emplace(data.theme, data).second) {
            engine::Log::Error("{}: theme {} is given twice; the first is kept", Name(),
                               engine::EnumToName(data.theme));
        }
    }
}

// The pointer leads into dataByTheme and holds until Awake fills the map again. Null means the
// template lacks the theme.
const CommonToast::ThemeData* CommonToast::FindTheme(ToastTheme theme) const {
    const auto found = dataByTheme.find(theme);
    return found != dataByTheme.end() ? &found->second : nullptr;
}

void CommonToast::Bind(std::string_view messageKey, std::shared_ptr<const engine::Sprite> iconSprite, ToastTheme theme,
                       float time) {
    BindLocalizedText(Utils::Translator::Get(messageKey), std::move(iconSprite), theme, time);
}

void CommonToast::BindLocalizedText(const std::string& message, std::shared_ptr<const engine::Sprite> iconSprite,
                                    ToastTheme theme, float time) {
    if (engine::Image* icon = iconImage.Get()) {
        // Without a sprite the icon object is hidden and its old sprite stays in place unseen.
        if (iconSprite) {
            icon->SetSprite(iconSprite);
        }
        icon->GetGameObject()->SetActive(iconSprite != nullptr);
    }
    const ThemeData* data = FindTheme(theme);
    // A missing theme is logged but does not stop the toast: the message still appears, in the
    // colour and on the background already set.
    if (data == nullptr) {
        engine::Log::Error("{}: the template has no theme {}", Name(), engine::EnumToName(theme));
    }
    if (engine::Text* label = messageText.Get()) {
        label->SetText(message);
        if (data != nullptr) {
            label->color = data->textColor;
        }
    }
    if (engine::Image* background = backgroundImage.Get(); background != nullptr && data != nullptr) {
        background->SetSprite(data->background);
    }

    // The old timer must be cancelled before its source is replaced. With a 2 second toast rebound
    // after 1.5 seconds for another 2, the hide then comes at 3.5 seconds instead of at 2.
    if (!cancelSource.IsCancellationRequested()) {
        cancelSource.Cancel();
    }
    cancelSource = engine::CancellationSource::CreateLinked({GetCancellationTokenOnDestroy()});
    Utils::CommonUtil::DelayCallback(time, cancelSource, [self = engine::Ref<CommonToast>(this)] {
        if (self) {
            self->Hide();
        }
    });
}

} // namespace UI
