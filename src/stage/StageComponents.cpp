/*
 * Gathers the component types that stage templates are built from into one registration call, so
 * start-up has a single place to reach them. The layer name is set first, then each stage type is
 * registered by its concrete C++ type, and the effect types follow through their own function.
 * Nothing is kept here: the results live in the engine's layer table and component registry.
 */
#include "stage/StageComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/LayerMask.h"
#include "foundation/save/Const.h"
#include "stage/InGameManager.h"
#include "stage/Stage.h"
#include "stage/characters/CustomerCanvas.h"
#include "stage/characters/NormalCustomer.h"
#include "stage/characters/NormalEmployee.h"
#include "stage/characters/SpecialCustomer.h"
#include "stage/effects/EffectComponents.h"
#include "stage/input/CamController.h"
#include "stage/map/StageMap.h"
#include "stage/structures/CashDesk.h"
#include "stage/structures/CashDeskSelfPickup.h"
#include "stage/structures/CraftingStation.h"
#include "stage/structures/CustomerChair.h"
#include "stage/structures/CustomerTable.h"
#include "stage/structures/DecoObject.h"
#include "stage/structures/ProductTable.h"
#include "stage/structures/UnlockBox.h"
#include "stage/structures/UpgradeStation.h"
#include "stage/structures/WanderingStore.h"

void RegisterStageComponents() {
    // Templates carry the number, not this constant, so changing kTouchableLayer alone would put
    // the name on a layer that their colliders do not sit on.
    engine::LayerMask::SetLayerName(kTouchableLayer, Const::Layer::Touchable);
    engine::ComponentRegistry::Register<CamController>();
    engine::ComponentRegistry::Register<InGameManager>();
    engine::ComponentRegistry::Register<Stage>();
    engine::ComponentRegistry::Register<StageMap>();
    engine::ComponentRegistry::Register<NormalEmployee>();
    engine::ComponentRegistry::Register<CustomerCanvas>();
    engine::ComponentRegistry::Register<NormalCustomer>();
    engine::ComponentRegistry::Register<SpecialCustomer>();
    engine::ComponentRegistry::Register<CashDesk>();
    engine::ComponentRegistry::Register<CashDeskSelfPickup>();
    engine::ComponentRegistry::Register<CraftingStation>();
    engine::ComponentRegistry::Register<CustomerChair>();
    engine::ComponentRegistry::Register<CustomerTable>();
    engine::ComponentRegistry::Register<DecoObject>();
    engine::ComponentRegistry::Register<ProductTable>();
    engine::ComponentRegistry::Register<UpgradeStation>();
    engine::ComponentRegistry::Register<WanderingStore>();
    // Each concrete unlock box type has its own entry, so a new kind of box needs a line here as
    // well.
    engine::ComponentRegistry::Register<UnlockBoxEmployee>();
    engine::ComponentRegistry::Register<UnlockBoxCustomerTable>();
    engine::ComponentRegistry::Register<UnlockBoxCraftingStation>();
    // A new effect component belongs in this function's list rather than in the one above.
    RegisterEffectComponents();
}
