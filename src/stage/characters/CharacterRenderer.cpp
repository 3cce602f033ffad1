/*
 * Finds a sprite for each part and facing by trying resource names from specific to general, keeps
 * the results in renderDataByPart, and copies those of one facing to the scene's sprite renderers.
 * The constructor binds the renderers and the fixed orders; Init or SetConceptKey then fills the
 * sprite arrays, and RefreshDirection puts a facing on screen. Filling the arrays does not touch
 * the renderers, so a new look shows with the next refresh. The eating look replaces entries in
 * the same arrays, so later facing changes keep it until it is removed or the arrays are filled
 * again.
 */
#include "stage/characters/CharacterRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/resources/ResourceLoader.h"

#include <utility>

namespace {

using RenderPart = CharacterRenderer::RenderPart;

// Each value is also an index into the four-entry DirectionSprites, so a further facing needs a
// larger array as well as an entry here.
constexpr std::array<Direction, 4> kDirections{Direction::Left, Direction::Right, Direction::Front, Direction::Back};
// Tool is left out: the constructor creates no data for it, and GetRenderData(Tool) stays null
// unless a derived class adds the part.
constexpr std::array<RenderPart, 6> kBodyParts{RenderPart::Head,      RenderPart::Body,     RenderPart::HandLeft,
                                               RenderPart::HandRight, RenderPart::FootLeft, RenderPart::FootRight};

bool IsSide(Direction direction) {
    return direction == Direction::Left || direction == Direction::Right;
}

bool IsHand(RenderPart part) {
    return part == RenderPart::HandLeft || part == RenderPart::HandRight;
}

} // namespace

CharacterRenderer::CharacterRenderer(engine::Transform* rootTransform, std::string spriteNameKey, bool withFull)
    : nameKey(std::move(spriteNameKey)), hasFull(withFull), root(rootTransform) {
    for (const RenderPart part : kBodyParts) {
        CreateRenderData(rootTransform, part);
    }
    // The loop has added an entry for all six parts, with or without a renderer, so these lines
    // change existing data. Inside the group the head (2) covers the body (0), and the feet (-2)
    // lie behind it.
    renderDataByPart[RenderPart::Head].LocalOrder = 2;
    renderDataByPart[RenderPart::Body].LocalOrder = 0;
    renderDataByPart[RenderPart::FootLeft].LocalOrder = -2;
    renderDataByPart[RenderPart::FootRight].LocalOrder = -2;
    // The hands' orders depend on the facing (SetLocalOrders).
}

void CharacterRenderer::CreateRenderData(engine::Transform* rootTransform, RenderPart part) {
    RenderData data;
    const int index = static_cast<int>(part);
    // The enum value doubles as the child index under the model root, so reordering either one
    // binds parts to the wrong renderers. With only four children, both feet (4 and 5) stay
    // without a renderer.
    if (rootTransform != nullptr && index < rootTransform->ChildCount()) {
        data.Renderer = rootTransform->GetChild(index)->GetComponent<engine::SpriteRenderer>();
    }
    if (!data.Renderer) {
        // A template fault: the part stays empty, the character still walks.
        engine::Log::Error("Character model {}: child {} ({}) has no sprite renderer",
                           rootTransform != nullptr ? rootTransform->HierarchyPath() : std::string("(none)"), index,
                           engine::EnumToName(part));
    }
    renderDataByPart[part] = std::move(data);
}

engine::Transform* CharacterRenderer::Root() const {
    return root.Get();
}

const CharacterRenderer::RenderData* CharacterRenderer::GetRenderData(RenderPart part) const {
    const auto it = renderDataByPart.find(part);
    return it != renderDataByPart.end() ? &it->second : nullptr;
}

void CharacterRenderer::SetConceptKey(const std::string& key) {
    nameKey = key;
    Init();
}

void CharacterRenderer::Init() {
    std::string builder;
    builder.reserve(64);
    InitPartSprites(nameKey, builder);
}

// Goes over whatever the map holds: a part added by a derived class is searched under body-part
// names too, unless that class overrides this method.
void CharacterRenderer::InitPartSprites(const std::string& spriteNameKey, std::string& builder) {
    for (auto& [part, data] : renderDataByPart) {
        InitDirectionSprites(part, data, spriteNameKey, NameForm::BodyPart, builder);
    }
}

void CharacterRenderer::InitDirectionSprites(RenderPart part, RenderData& data, std::string_view name, NameForm form,
                                             std::string& builder) {
    // Found afresh: a re-skin to a look without side views must not keep mirroring.
    data.HasSideImage = false;
    for (const Direction direction : kDirections) {
        bool isSide = false;
        data.DirectionSprites[static_cast<size_t>(direction)] =
            FindSprite(part, direction, name, form, builder, isSide);
        // One side view marks the whole part, but SetSprite reads the flag for Left alone.
        if (isSide) {
            data.HasSideImage = true;
        }
    }
}

// Three nested rounds: part text outermost, then facing, then name. HandLeft facing Left with name
// 001 tries Nibbet_HandLeft_Left_001, Nibbet_HandLeft_Left, Nibbet_HandLeft_Side_001,
// Nibbet_HandLeft_Side, Nibbet_HandLeft_001 and Nibbet_HandLeft, then the same six with Hand. A
// nameless sprite of the exact facing therefore wins over a named side view.
engine::SpritePtr CharacterRenderer::FindSprite(RenderPart part, Direction direction, std::string_view name,
                                                NameForm form, std::string& builder, bool& isSide) {
    isSide = false;
    const std::string_view partName = engine::EnumToName(part);
    // Only the hands and feet gain from the short form; for Head and Body the first four letters
    // are the whole name, so a miss searches the same names twice.
    const std::array<std::string_view, 2> partNames{partName, partName.substr(0, 4)};
    const std::array<std::string_view, 3> directionNames{engine::EnumToName(direction),
                                                         IsSide(direction) ? std::string_view("Side") : "", ""};
    const std::array<std::string_view, 2> names{name, ""};
    for (const std::string_view partText : partNames) {
        for (size_t d = 0; d < directionNames.size(); ++d) {
            // "Side" is no view of the front or the back.
            if (d == 1 && directionNames[1].empty()) {
                continue;
            }
            const std::string_view directionText = directionNames[d];
            for (const std::string_view nameText : names) {
                builder.clear();
                if (form == NameForm::BodyPart) {
                    builder.append("Nibbet_").append(partText);
                    if (!directionText.empty()) {
                        builder.append("_").append(directionText);
                    }
                    if (!nameText.empty()) {
                        builder.append("_").append(nameText);
                    }
                } else {
                    builder.append(nameText).append("_").append(partText);
                    if (!directionText.empty()) {
                        builder.append("_").append(directionText);
                    }
                }
                ResourceLoader::SpritePtr found = form == NameForm::BodyPart
                                                      ? ResourceLoader::LoadCharacterSprite(builder)
                                                      : ResourceLoader::LoadEquipmentSprite(builder);
                if (found) {
                    // Read from the found sprite's own name, not from the text that was searched
                    // for.
                    isSide = found->name.find("Side") != std::string::npos;
                    return found;
                }
            }
        }
    }
    return nullptr;
}

void CharacterRenderer::SetSprite(Direction direction, RenderPart part, const RenderData& data) {
    engine::SpriteRenderer* renderer = data.Renderer.Get();
    if (renderer == nullptr) {
        return;
    }
    // A facing without a sprite assigns null here, which blanks the part instead of leaving the
    // previous facing's picture.
    renderer->sprite = data.DirectionSprites[static_cast<size_t>(direction)];
    // A head with a side view is flipped for Left and not for Right; a hand is flipped for both,
    // with or without a side view.
    renderer->flipX = (direction == Direction::Left && data.HasSideImage) || (IsHand(part) && IsSide(direction));
    // Left gives 45 degrees at x -0.1, Right -45 at 0.3, Front and Back -45 at 0.1. Angles and
    // position are read first so that the other axes keep the template's values.
    if (part == RenderPart::Tool) {
        engine::Transform* tool = renderer->GetTransform();
        engine::Vector3 euler = tool->LocalEulerAngles();
        euler.z = direction == Direction::Left ? 45.0f : -45.0f;
        tool->SetLocalEulerAngles(euler);
        engine::Vector3 position = tool->LocalPosition();
        position.x = direction == Direction::Left ? -0.1f : direction == Direction::Right ? 0.3f : 0.1f;
        tool->SetLocalPosition(position);
    }
}

void CharacterRenderer::ApplySortingOrder(const RenderData& data) {
    if (engine::SpriteRenderer* renderer = data.Renderer.Get()) {
        renderer->sortingOrder = data.LocalOrder;
    }
}

void CharacterRenderer::RefreshSprites(Direction direction) {
    for (const auto& [part, data] : renderDataByPart) {
        SetSprite(direction, part, data);
    }
}

// Changes only the stored orders; the renderers get them from RefreshSortingOrder. Facing Left,
// the left hand (3) is in front of the head (2) and the right hand (-2) behind the body (0).
void CharacterRenderer::SetLocalOrders(Direction direction) {
    int left = -2;
    int right = -2;
    switch (direction) {
        case Direction::Left:
            left = 3;
            right = -2;
            break;
        case Direction::Right:
            left = -2;
            right = 3;
            break;
        case Direction::Front:
            left = 5;
            right = 3;
            break;
        case Direction::Back:
            left = -2;
            right = -2;
            break;
    }
    // Looked up with find because operator[] would add an empty entry for a missing hand.
    if (const auto it = renderDataByPart.find(RenderPart::HandLeft); it != renderDataByPart.end()) {
        it->second.LocalOrder = left;
    }
    if (const auto it = renderDataByPart.find(RenderPart::HandRight); it != renderDataByPart.end()) {
        it->second.LocalOrder = right;
    }
}

void CharacterRenderer::RefreshSortingOrder() {
    for (const auto& [part, data] : renderDataByPart) {
        ApplySortingOrder(data);
    }
}

// SetLocalOrders has to come before RefreshSortingOrder, or the hands would be drawn with the
// orders of the previous facing.
void CharacterRenderer::RefreshDirection(Direction direction) {
    curDirection = direction;
    RefreshSprites(direction);
    SetLocalOrders(direction);
    RefreshSortingOrder();
}

void CharacterRenderer::SetFullSprites() {
    ReplaceHeadSprites(true);
}

void CharacterRenderer::RemoveFullSprites() {
    ReplaceHeadSprites(false);
}

void CharacterRenderer::Reset() {
    if (hasFull) {
        RemoveFullSprites();
    }
}

// Derives each new name from the sprite now in the slot, not from nameKey, so a head found through
// a more general name is handled as well.
void CharacterRenderer::ReplaceHeadSprites(bool full) {
    if (!hasFull) {
        return;
    }
    const auto head = renderDataByPart.find(RenderPart::Head);
    if (head == renderDataByPart.end()) {
        return;
    }
    RenderData& data = head->second;
    for (const Direction direction : {Direction::Front, Direction::Back}) {
        engine::SpritePtr& slot = data.DirectionSprites[static_cast<size_t>(direction)];
        if (!slot) {
            continue;
        }
        std::string name = slot->name;
        if (full) {
            // Nibbet_Head_Front_001 -> Nibbet_Head_Front_Full_001: before the number.
            if (name.size() < 3) {
                continue;
            }
            // The number is taken to be the last three characters: Nibbet_Head_Front_001 has 21,
            // so the text goes in at 18.
            name.insert(name.size() - 3, "Full_");
        } else {
            const size_t at = name.find("_Full");
            if (at == std::string::npos) {
                continue;
            }
            // Five characters are the length of "_Full", so the underscore before the number
            // remains and the plain name comes back.
            name.erase(at, 5);
        }
        // A head without that variant (a shared head, or one already full) keeps the sprite it has rather than
        // vanishing while the customer eats.
        if (ResourceLoader::SpritePtr found = ResourceLoader::LoadCharacterSprite(name)) {
            slot = std::move(found);
        }
    }
    // Only these two slots can have changed; in a side facing the new head appears at the next
    // turn to Front or Back.
    if (curDirection == Direction::Front || curDirection == Direction::Back) {
        SetSprite(curDirection, RenderPart::Head, data);
    }
}
