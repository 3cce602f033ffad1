#include "engine/ui/LayoutElement.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutElement::SetDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(GetTransform()));
}

} // namespace engine
