#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "ui/framework/UI.h"
#include "ui/popups/ToastTheme.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Image;
class Text;
struct Sprite;
} // namespace engine

namespace UI {

// A short message with an optional icon, on the top layer, that hides itself after its time. One toast object
// serves every toast: a new one rebinds it, replays its show and restarts the full time, and the earlier timer
// never fires.
class CommonToast : public UI {
public:
    // One colour theme, set in the template.
    struct ThemeData {
        std::shared_ptr<const engine::Sprite> background;
        engine::Color textColor = engine::Color::White();
        ToastTheme theme = ToastTheme::Brown_Cream_Cream;

        static const engine::FieldList<ThemeData>& Fields();
    };

    static std::string PrefabPath() { return "Common/CommonToast"; }

    std::string_view TypeName() const override { return "CommonToast"; }
    static const engine::FieldList<CommonToast>& Fields();

    std::vector<ThemeData> themeDatas;

    // Translates the key (as Translator.Get does) and shows it; time in seconds of scaled time.
    void Bind(std::string_view messageKey, std::shared_ptr<const engine::Sprite> iconSprite, ToastTheme theme,
              float time);
    // Shows a text already translated.
    void BindLocalizedText(const std::string& message, std::shared_ptr<const engine::Sprite> iconSprite,
                           ToastTheme theme, float time);

    const ThemeData* FindTheme(ToastTheme theme) const;

protected:
    void Awake() override;
    void DeclareFields(FieldTable& table) override;

private:
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Text> messageText;
    // The pending hide timer's.
    engine::CancellationSource cancelSource;
    std::map<ToastTheme, ThemeData> dataByTheme;
};

} // namespace UI
