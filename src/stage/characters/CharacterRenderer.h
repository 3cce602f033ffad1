#pragma once

#include "engine/core/EnumTraits.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "foundation/util/Direction.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class SpriteRenderer;
class Transform;
} // namespace engine

// Assembles a character from part sprites per facing. The model root's children 0 to 5 are the renderers of Head,
// Body, HandLeft, HandRight, FootLeft and FootRight; the HandLeft renderer's child 0 draws the tool. Every sprite
// is resolved once, at Init or on a concept change, into four-entry arrays, so a facing change only swaps
// references.
//
// Sprites are searched per (part, facing, name) from the most to the least specific: the part's name, then its
// first four letters ("HandLeft" -> "Hand"); the facing, then "Side" (Left and Right only), then none; the name,
// then none. Body parts are "Nibbet_{part}[_{facing}][_{name}]" (Nibbet_Hand_Side_001); a part with a "Side"
// sprite is mirrored when facing Left. A part found nowhere shows nothing in that facing.
class CharacterRenderer {
public:
    enum class RenderPart { Head = 0, Body = 1, HandLeft = 2, HandRight = 3, FootLeft = 4, FootRight = 5, Tool = 6 };
    TINDLEBY_MEMBER_ENUM(RenderPart, Head, Body, HandLeft, HandRight, FootLeft, FootRight, Tool)

    struct RenderData {
        engine::Ref<engine::SpriteRenderer> Renderer;
        // Sorting order inside the character's sorting group.
        int LocalOrder = 0;
        // Indexed by Direction.
        std::array<engine::SpritePtr, 4> DirectionSprites;
        // The sprite chosen for a side facing is the shared side view (drawn facing right).
        bool HasSideImage = false;
    };

    // How a searched resource name is written.
    enum class NameForm {
        BodyPart,  // "Nibbet_{part}[_{facing}][_{name}]", from Sprites/Character
        Equipment, // "{name}_{part}[_{facing}]", from Sprites/Equipment/InGame
    };

    // Takes the body-part renderers under the model root; sprites come with Init.
    CharacterRenderer(engine::Transform* root, std::string nameKey, bool hasFull);
    virtual ~CharacterRenderer() = default;
    CharacterRenderer(const CharacterRenderer&) = delete;
    CharacterRenderer& operator=(const CharacterRenderer&) = delete;

    // Re-skins: nameKey = key, then Init.
    virtual void SetConceptKey(const std::string& key);
    // Resolves every part's four facings.
    virtual void Init();
    virtual void RefreshSortingOrder();
    virtual void RefreshSprites(Direction direction);
    virtual void SetLocalOrders(Direction direction);

    // The eating look: the head's Front and Back sprites take their "Full_" variants. Only with hasFull.
    void SetFullSprites();
    void RemoveFullSprites();
    // Back to the plain look (a pooled character taken again).
    void Reset();
    // curDirection, then sprites, local orders and sorting order.
    void RefreshDirection(Direction direction);

    const std::string& NameKey() const { return nameKey; }
    bool HasFull() const { return hasFull; }
    Direction CurDirection() const { return curDirection; }
    void SetCurDirection(Direction direction) { curDirection = direction; }
    // Null for a part the character does not have (Tool on a plain character).
    const RenderData* GetRenderData(RenderPart part) const;

    // The first sprite of the search for (part, facing, name), or null; isSide tells whether its name holds
    // "Side". The builder is reused across calls so one initialisation allocates its names once.
    static engine::SpritePtr FindSprite(RenderPart part, Direction direction, std::string_view name, NameForm form,
                                        std::string& builder, bool& isSide);

protected:
    using RenderDataMap = std::map<RenderPart, RenderData>;

    // Fills the four facings of every body part.
    virtual void InitPartSprites(const std::string& spriteNameKey, std::string& builder);
    // The four facings of one part (HasSideImage included).
    static void InitDirectionSprites(RenderPart part, RenderData& data, std::string_view name, NameForm form,
                                     std::string& builder);

    // Shows the facing on one part: mirrored for a side view facing Left and for the hands in both side facings;
    // the tool also turns and shifts with the facing.
    static void SetSprite(Direction direction, RenderPart part, const RenderData& data);
    static void ApplySortingOrder(const RenderData& data);

    engine::Transform* Root() const;

    std::string nameKey;
    bool hasFull = false;
    Direction curDirection = Direction::Front;
    RenderDataMap renderDataByPart;

private:
    // Body part renderer of child number `part`, LocalOrder 0, no sprites. Not virtual: the equipped renderer's
    // constructor adds its overlays itself, since a constructor cannot reach an override.
    void CreateRenderData(engine::Transform* root, RenderPart part);
    void ReplaceHeadSprites(bool full);

    engine::Ref<engine::Transform> root;
};
