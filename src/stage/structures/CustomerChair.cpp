#include "stage/structures/CustomerChair.h"

#include "engine/assets/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/save/Const.h"
#include "foundation/util/CoordinateUtil.h"
#include "stage/InGameManager.h"
#include "stage/map/StageMap.h"

namespace {

// A top-row chair sorts this far below its cell: under the back wall's decorations.
constexpr int kTopRowOffset = 50;
// A chair seen from behind sorts this far above its cell: over the customer sitting on it.
constexpr int kBackChairOffset = 2;

} // namespace

const engine::FieldList<CustomerChair>& CustomerChair::Fields() {
    static const engine::FieldList<CustomerChair> none;
    return none;
}

void CustomerChair::Init(const EditorStructureData& structureData) {
    StructureBase::Init(structureData);
    // The chair art faces right; a chair facing left is its mirror image.
    if (direction == Direction::Left) {
        for (engine::SpriteRenderer* renderer : ModelRenderers()) {
            if (renderer != nullptr) {
                renderer->flipX = true;
            }
        }
    }
}

void CustomerChair::RefreshSortingOrder(int sortingOrder) {
    const std::vector<engine::SpriteRenderer*> models = ModelRenderers();
    const engine::SpriteRenderer* first = models.empty() ? nullptr : models.front();
    if (first != nullptr && first->sprite && first->sprite->name.find(Const::SpriteName::Chair) != std::string::npos &&
        direction == Direction::Back) {
        StructureBase::RefreshSortingOrder(sortingOrder + kBackChairOffset);
        return;
    }
    const StageMap* map = OwnerMap();
    if (map != nullptr && cell.y == map->MinCell().y) {
        StructureBase::RefreshSortingOrder(sortingOrder - kTopRowOffset);
        return;
    }
    StructureBase::RefreshSortingOrder(Utils::CoordinateUtil::GetOrder(cell + engine::Vector2Int{0, 1}));
}

void CustomerChair::ExitCustomer() {
    isEmpty = true;
    // The waiting desk handlers remove themselves once they have taken a chair; one that finds this chair taken by
    // another keeps waiting for the next (see CashDesk::EnterTable).
    if (InGameManager* manager = InGameManager::Instance()) {
        manager->OnChairExitCustomer().Invoke(this);
    }
}
