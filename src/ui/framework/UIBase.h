#pragma once

#include "engine/core/Cancellation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace UI {

class FieldTable;

// Base of every UI part: screens, cells, counters. When its object is created it binds the children of its
// template to its fields by their names:
//   ":" + a field name       the field gets that child's component of the field's type (a later child of the
//                            same name overwrites); ":" + a hide-button or blocker name (UI::HideButtonNames,
//                            UI::BlockerNames) adds the child's button to hideButtons or blockers instead;
//   "[]" + stem + digits     the list field stem + "List" gets the child's component appended, in hierarchy
//                            order (the digits do not sort);
//   anything else            ignored.
// Every object with a rect transform is visited, this one and inactive ones included, depth first, parents before
// children. A nested part's subtree is visited too; that part also binds its own subtree when it is created.
class UIBase : public engine::Component {
public:
    // On first read, a source that is cancelled with this object; the same source on every later read.
    engine::CancellationSource& CancellationTokenOnDestroy();

    // Where a "[]" name is cut: the name itself read as an integer when it is one, else one past the last
    // character before the first run of digits that ends at a word boundary; -1 when there is no such run.
    static int GetLastIndexInteger(std::string_view name);

    const std::vector<engine::Ref<engine::Button>>& HideButtons() const { return hideButtons; }
    const std::vector<engine::Ref<engine::Button>>& Blockers() const { return blockers; }

protected:
    // The creation hook: the name binding. Subclasses that override it call it first.
    void Awake() override;
    // The destruction hook: cancels CancellationTokenOnDestroy if it was made.
    void OnDestroy() override;

    // The fields the binding may fill. An override adds its own class's fields, then calls its base's.
    virtual void DeclareFields(FieldTable& table);

    std::vector<engine::Ref<engine::Button>> hideButtons;
    std::vector<engine::Ref<engine::Button>> blockers;

private:
    void BindNames();
    void BindObject(engine::GameObject& object, const FieldTable& table);

    std::unique_ptr<engine::CancellationSource> cancellationTokenOnDestroy;
};

} // namespace UI
