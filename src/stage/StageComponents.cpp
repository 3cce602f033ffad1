#include "stage/StageComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/LayerMask.h"
#include "foundation/save/Const.h"
#include "stage/input/CamController.h"

void RegisterStageComponents() {
    engine::LayerMask::SetLayerName(kTouchableLayer, Const::Layer::Touchable);
    engine::ComponentRegistry::Register<CamController>();
}
