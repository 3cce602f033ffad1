/*
 * Dresses a layered character picture by asking a stored getter for a concept per body part and
 * loading the sprite for that concept and the image's part name. Awake records the template's hand
 * sprites and the part names, Init stores the getter, and Refresh needs both before it changes
 * anything. Refresh can be called again whenever the getter would answer differently.
 */
#include "ui/popups/CharacterImageRenderer.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "foundation/resources/ResourceLoader.h"
#include "game/services/UniformService.h"
#include "ui/framework/FieldTable.h"

#include <utility>

namespace UI {

using Dataset::EquipmentPart;

const engine::FieldList<CharacterImageRenderer>& CharacterImageRenderer::Fields() {
    static const engine::FieldList<CharacterImageRenderer> list;
    return list;
}

void CharacterImageRenderer::DeclareFields(FieldTable& table) {
    table.Add("bodyImage", bodyImage);
    table.Add("headImage", headImage);
    table.Add("headCoverImage", headCoverImage);
    table.Add("toolImage", toolImage);
    table.Add("handLeftImage", handLeftImage);
    table.Add("handRightImage", handRightImage);
    UIBase::DeclareFields(table);
}

void CharacterImageRenderer::Awake() {
    UIBase::Awake();
    // Taken before Refresh can overwrite them; these are the sprites the hands return to when a
    // concept has none.
    originalHandLeftSprite = handLeftImage ? handLeftImage->GetSprite() : nullptr;
    originalHandRightSprite = handRightImage ? handRightImage->GetSprite() : nullptr;
    partNameByImage.clear();
    const std::pair<engine::Image*, const char*> parts[] = {
        {headImage.Get(), "Head"}, {headCoverImage.Get(), "Head_Cover"}, {bodyImage.Get(), "Body"},
        {toolImage.Get(), "Tool"}, {handLeftImage.Get(), "HandLeft"},    {handRightImage.Get(), "HandRight"},
    };
    for (const auto& [image, part] : parts) {
        if (image != nullptr) {
            partNameByImage[image] = part;
        }
    }
    created = true;
}

void CharacterImageRenderer::Init(ConceptGetter getter) {
    conceptGetter = std::move(getter);
    Refresh();
}

void CharacterImageRenderer::Init(const Dataset::UniformInfoGameData* uniformInfo, JobType jobType) {
    // The pointer is captured, not the data, and is used again at every Refresh, so it has to stay
    // valid as long as this getter is held. The part is ignored: every part gets the same concept.
    Init([uniformInfo, jobType](EquipmentPart) { return UniformService::GetConcept(uniformInfo, jobType); });
}

void CharacterImageRenderer::Dress(engine::Image* image, EquipmentPart part) {
    if (image == nullptr) {
        return;
    }
    ResourceLoader::SpritePtr sprite =
        ResourceLoader::LoadEquipmentPreviewSprite(conceptGetter(part), partNameByImage[image]);
    if (sprite) {
        image->SetSprite(sprite);
    }
    // The object is switched both ways, so a part hidden for lack of a sprite comes back when a
    // later concept has one. While hidden, the image keeps its former sprite.
    image->GetGameObject()->SetActive(sprite != nullptr);
}

void CharacterImageRenderer::Refresh() {
    // Before Awake there are no part names or fallback sprites, and calling an empty getter would
    // throw.
    if (!created || !conceptGetter) {
        return;
    }
    Dress(headImage.Get(), EquipmentPart::Head);
    Dress(headCoverImage.Get(), EquipmentPart::Head);
    Dress(bodyImage.Get(), EquipmentPart::Body);
    Dress(toolImage.Get(), EquipmentPart::Tool);
    const std::string bodyConcept = conceptGetter(EquipmentPart::Body);
    const std::pair<engine::Image*, std::shared_ptr<const engine::Sprite>*> hands[] = {
        {handLeftImage.Get(), &originalHandLeftSprite}, {handRightImage.Get(), &originalHandRightSprite}};
    for (const auto& [image, original] : hands) {
        if (image == nullptr) {
            continue;
        }
        ResourceLoader::SpritePtr sprite =
            ResourceLoader::LoadEquipmentPreviewSprite(bodyConcept, partNameByImage[image]);
        // The fallback is set explicitly, otherwise a hand would keep the sprite of the previous
        // concept. The hands' active state is not touched here.
        image->SetSprite(sprite ? std::shared_ptr<const engine::Sprite>(sprite) : *original);
    }
}

} // namespace UI
