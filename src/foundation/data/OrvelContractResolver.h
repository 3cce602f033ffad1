#pragma once

#include "engine/assets/Reflection.h"
#include "engine/time/DateTime.h"

#include <nlohmann/json.hpp>

namespace Table {

// How table JSON binds to row members. Member names match exactly first, then ignoring letter case; derived members
// are declared read-only in the row's field list and so never bind; enumerations take a member name or a number;
// a null cell keeps the member's empty value.
class OrvelContractResolver {
public:
    static engine::ReadOptions Options();

    // Dates are OLE Automation day numbers (days since 1899-12-30, the fraction the time of day), local time.
    class OADateConverter {
    public:
        // A JSON number, or a number written as JSON text. The text is read in the invariant culture like every
        // other table text, so a device language with a decimal comma cannot move the date.
        static bool Read(const nlohmann::json& in, engine::DateTime& out, engine::ReadContext& context);
    };

    // The reader of a date member for FieldList::Custom; tables are never written, so there is no writer:
    //   .Custom("startDate", OrvelContractResolver::OADate(&Row::startDate), nullptr)
    template <class Row> static typename engine::FieldList<Row>::Reader OADate(engine::DateTime Row::*member) {
        return [member](const nlohmann::json& in, Row& row, engine::ReadContext& context) {
            return OADateConverter::Read(in, row.*member, context);
        };
    }
};

} // namespace Table
