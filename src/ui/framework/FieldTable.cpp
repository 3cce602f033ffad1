/*
 * Maps field names to functions that fill them from a child object. Assign and Append both go
 * through Find and Run, which also records that a child named the field, so MissingRequired is
 * meaningful only after the children were bound.
 */
#include "ui/framework/FieldTable.h"

namespace UI {

void FieldTable::AddEntry(std::string name, bool isList, Presence presence,
                          std::function<bool(engine::GameObject&)> fill) {
    // The first of a name wins: the most derived class declares first.
    for (const Entry& entry : entries) {
        if (entry.name == name) {
            return;
        }
    }
    entries.push_back({std::move(name), isList, presence, std::move(fill)});
}

const FieldTable::Entry* FieldTable::Find(std::string_view name, bool isList) const {
    for (const Entry& entry : entries) {
        if (entry.name == name) {
            // Names are unique across both kinds, so a single field asked for as a list ends as
            // NoField.
            return entry.isList == isList ? &entry : nullptr;
        }
    }
    return nullptr;
}

FieldTable::Fill FieldTable::Run(const Entry* entry, engine::GameObject& object) const {
    if (entry == nullptr) {
        return Fill::NoField;
    }
    // Marked even if the fill then fails: a child lacking the component is reported as
    // MissingComponent, not again by MissingRequired.
    entry->named = true;
    return entry->fill(object) ? Fill::Filled : Fill::MissingComponent;
}

FieldTable::Fill FieldTable::Assign(std::string_view name, engine::GameObject& object) const {
    return Run(Find(name, false), object);
}

FieldTable::Fill FieldTable::Append(std::string_view name, engine::GameObject& object) const {
    return Run(Find(name, true), object);
}

bool FieldTable::Has(std::string_view name) const {
    for (const Entry& entry : entries) {
        if (entry.name == name) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> FieldTable::MissingRequired() const {
    std::vector<std::string> missing;
    for (const Entry& entry : entries) {
        if (entry.presence == Presence::Required && !entry.named) {
            missing.push_back(entry.name);
        }
    }
    return missing;
}

} // namespace UI
