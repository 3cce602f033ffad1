/*
 * Fills a part's fields from the names of its template's children when it awakes. Awake calls
 * BindNames, which asks DeclareFields for the fields, walks the hierarchy and hands each object
 * with a rect transform to BindObject. There a ":" name goes to a button list or a single field,
 * and a "[]" name to a list field after GetLastIndexInteger has found where its number starts.
 * Missing required fields can be reported only after the whole walk, and a failed binding is
 * logged without stopping the rest.
 */
#include "ui/framework/UIBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/FieldTable.h"
#include "ui/framework/UI.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string>

namespace UI {
namespace {

constexpr std::string_view kFieldPrefix = ":";
constexpr std::string_view kListPrefix = "[]";
constexpr std::string_view kListSuffix = "List";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsWordCharacter(char c) {
    // The cast matters: std::isalnum is undefined for negative values, which the bytes of
    // non-ASCII names can be where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

template <size_t N> bool IsOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The whole text as a 32-bit integer, sign allowed, as an integer parse of the name would take it.
bool ParsesAsInteger(std::string_view text, int& out) {
    if (text.empty()) {
        return false;
    }
    std::string_view digits = text;
    // std::from_chars takes a minus sign but no plus, so "+12" has its sign removed first.
    if (digits.front() == '+') {
        digits.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    // The end check rejects text with a tail such as "12a", and the error check rejects numbers
    // too large for an int.
    return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
}

} // namespace

// Made on first use, so a part that never asks for it has nothing to cancel in OnDestroy. The
// reference stays valid as long as this part lives.
engine::CancellationSource& UIBase::CancellationTokenOnDestroy() {
    if (!cancellationTokenOnDestroy) {
        cancellationTokenOnDestroy = std::make_unique<engine::CancellationSource>(
            engine::CancellationSource::CreateLinked({GetCancellationTokenOnDestroy()}));
    }
    return *cancellationTokenOnDestroy;
}

int UIBase::GetLastIndexInteger(std::string_view name) {
    int whole = 0;
    // This case returns the number itself, not a position. BindObject never reaches it, because
    // its names start with "[]".
    if (ParsesAsInteger(name, whole)) {
        return whole;
    }
    // The first match of [^0-9](\d+\b): a non-digit, then a run of digits that a word boundary ends. Digits are
    // word characters, so the run is whole and only what follows it decides.
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (IsDigit(name[i]) || !IsDigit(name[i + 1])) {
            continue;
        }
        size_t end = i + 1;
        while (end < name.size() && IsDigit(name[end])) {
            ++end;
        }
        // In "Item12a3" the run "12" is followed by a letter and is passed over; the "3" ends the
        // name, so the result is 7, the index of that digit.
        if (end == name.size() || !IsWordCharacter(name[end])) {
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

void UIBase::Awake() {
    BindNames();
}

void UIBase::OnDestroy() {
    if (cancellationTokenOnDestroy) {
        cancellationTokenOnDestroy->Cancel();
    }
}

void UIBase::DeclareFields(FieldTable& table) {
    (void)table;
}

void UIBase::BindNames() {
    FieldTable table;
    DeclareFields(table);
    // Explicit stack: parents before children, siblings in order, inactive objects included.
    std::vector<engine::GameObject*> stack{GetGameObject()};
    while (!stack.empty()) {
        engine::GameObject* object = stack.back();
        stack.pop_back();
        if (dynamic_cast<engine::RectTransform*>(object->GetTransform()) != nullptr) {
            BindObject(*object, table);
        }
        // Children are pushed even when the object has no rect transform, so parts below a plain
        // transform are still bound.
        const auto& children = object->Children();
        // Pushed in reverse because the stack gives back the last one first: for children A, B the
        // push order is B, A and A is visited first. List fields depend on this for their order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    for (const std::string& field : table.MissingRequired()) {
        engine::Log::Warning("{}: no child is named for its field '{}'", Name(), field);
    }
}

void UIBase::BindObject(engine::GameObject& object, const FieldTable& table) {
    const std::string& objectName = object.Name();
    if (objectName.starts_with(kFieldPrefix)) {
        const std::string_view field = std::string_view(objectName).substr(kFieldPrefix.size());
        // These names are tested before the table, so a declared field with the same name would
        // never be assigned. A blocker without a Button is skipped silently.
        const bool isHide = IsOneOf(field, UI::HideButtonNames());
        if (isHide || IsOneOf(field, UI::BlockerNames())) {
            auto* button = object.GetComponent<engine::Button>();
            if (button != nullptr) {
                (isHide ? hideButtons : blockers).emplace_back(button);
            } else if (isHide) {
                // A hide button that cannot be pressed would leave the screen without its close.
                engine::Log::Error("{}: hide button '{}' has no Button", Name(),
                                   object.GetTransform()->HierarchyPath());
            }
            return;
        }
        if (table.Assign(field, object) == FieldTable::Fill::MissingComponent) {
            engine::Log::Warning("{}: '{}' lacks the component its field '{}' takes", Name(),
                                 object.GetTransform()->HierarchyPath(), field);
        }
        return;
    }
    if (objectName.starts_with(kListPrefix)) {
        // For "[]Item12" the cut is 6, the index of the "1". The stem is the 4 characters from
        // index 2, "Item", so the object goes to the field "ItemList".
        const int cut = GetLastIndexInteger(objectName);
        // Catches the -1 of a name without a final number, which would otherwise turn into a huge
        // length in the substr below. "[]7" passes with a cut of 2 and an empty stem.
        if (cut < static_cast<int>(kListPrefix.size())) {
            engine::Log::Error("{}: list child '{}' has no number at its end", Name(),
                               object.GetTransform()->HierarchyPath());
            return;
        }
        std::string list(
            std::string_view(objectName).substr(kListPrefix.size(), static_cast<size_t>(cut) - kListPrefix.size()));
        list += kListSuffix;
        if (table.Append(list, object) == FieldTable::Fill::MissingComponent) {
            engine::Log::Warning("{}: '{}' lacks the component its list '{}' takes", Name(),
                                 object.GetTransform()->HierarchyPath(), list);
        }
    }
}

} // namespace UI
