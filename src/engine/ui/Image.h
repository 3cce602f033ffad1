#pragma once

#include "engine/assets/FieldListFwd.h"
#include "engine/core/EnumTraits.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

#include <string>
#include <string_view>

namespace engine {

// A sprite drawn in the rect. Without a sprite it is a flat rectangle of its colour (panels, hit areas). The
// fill settings shape what is drawn, never what is hit.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    TINDLEBY_MEMBER_ENUM(Type, Simple, Sliced, Tiled, Filled)
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    TINDLEBY_MEMBER_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

    std::string_view TypeName() const override { return "Image"; }
    static const FieldList<Image>& Fields();

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    std::string materialName; // empty: the default UI material

    const SpritePtr& GetSprite() const { return sprite; }
    void SetSprite(SpritePtr value);
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value); // clamped to 0..1

    // The sprite's size in canvas units (its pixels at the canvas's reference pixels per unit).
    Vector2 NativeSize() const;
    void SetNativeSize();

    float MinWidth() const override { return 0; }
    float PreferredWidth() const override { return NativeSize().x; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override { return NativeSize().y; }

private:
    SpritePtr sprite;
    float fillAmount = 1;
};

} // namespace engine
