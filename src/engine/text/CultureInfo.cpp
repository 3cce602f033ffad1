/*
 * Builds the cultures that number and date text can be written in and holds the one in force. Each
 * builder starts from a default-constructed CultureInfo, which is the invariant data, and
 * overwrites only what differs, so a field it leaves alone keeps the invariant value. Get picks a
 * builder by name and returns a fresh object; SetCurrent stores a copy in one process-wide slot
 * that Current exposes by reference. A reset hook puts the invariant culture back into that slot.
 */
#include "engine/text/CultureInfo.h"

#include "engine/core/Runtime.h"

#include <algorithm>

namespace engine {
namespace {

// The sizes are compared first because std::equal gets no end for b and would read past a shorter
// one.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

CultureInfo MakeEnglishUnitedStates() {
    CultureInfo c;
    c.name = "en-US";
    c.shortDatePattern = "M/d/yyyy";
    c.longDatePattern = "dddd, MMMM d, yyyy";
    c.shortTimePattern = "h:mm tt";
    c.longTimePattern = "h:mm:ss tt";
    c.monthDayPattern = "MMMM d";
    c.yearMonthPattern = "MMMM yyyy";
    return c;
}

CultureInfo MakeGermanGermany() {
    CultureInfo c;
    c.name = "de-DE";
    c.numberDecimalSeparator = ",";
    c.numberGroupSeparator = ".";
    c.percentDecimalSeparator = ",";
    c.percentGroupSeparator = ".";
    c.positiveInfinitySymbol = "+unendlich";
    c.negativeInfinitySymbol = "-unendlich";
    // The German patterns hold literal points, so this shows only where a format contains '/':
    // "dd/MM" on 3 May gives "03.05".
    c.dateSeparator = ".";
    c.shortDatePattern = "dd.MM.yyyy";
    c.longDatePattern = "dddd, d. MMMM yyyy";
    c.monthDayPattern = "d. MMMM";
    c.yearMonthPattern = "MMMM yyyy";
    c.dayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    c.abbreviatedDayNames = {"So.", "Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa."};
    c.monthNames = {"Januar", "Februar", "M\u00E4rz", "April",   "Mai",      "Juni",
                    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    c.abbreviatedMonthNames = {"Jan.", "Feb.", "M\u00E4rz", "Apr.", "Mai",  "Juni",
                               "Juli", "Aug.", "Sept.",     "Okt.", "Nov.", "Dez."};
    return c;
}

CultureInfo MakeFrenchFrance() {
    CultureInfo c;
    c.name = "fr-FR";
    c.numberDecimalSeparator = ",";
    // A no-break space, as the game's runtime groups French digits (newer data has the narrow one, U+202F).
    c.numberGroupSeparator = "\u00A0";
    c.percentDecimalSeparator = ",";
    c.percentGroupSeparator = "\u00A0";
    c.positiveInfinitySymbol = "+Infini";
    c.negativeInfinitySymbol = "-Infini";
    c.shortDatePattern = "dd/MM/yyyy";
    c.longDatePattern = "dddd d MMMM yyyy";
    c.monthDayPattern = "d MMMM";
    c.yearMonthPattern = "MMMM yyyy";
    c.dayNames = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
    c.abbreviatedDayNames = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};
    c.monthNames = {"janvier", "f\u00E9vrier", "mars",      "avril",   "mai",      "juin",
                    "juillet", "ao\u00FBt",    "septembre", "octobre", "novembre", "d\u00E9cembre"};
    c.abbreviatedMonthNames = {"janv.", "f\u00E9vr.", "mars",  "avr.", "mai",  "juin",
                               "juil.", "ao\u00FBt",  "sept.", "oct.", "nov.", "d\u00E9c."};
    return c;
}

CultureInfo MakeKoreanKorea() {
    CultureInfo c;
    c.name = "ko-KR";
    c.dateSeparator = "-";
    c.shortDatePattern = "yyyy-MM-dd";
    c.longDatePattern = "yyyy\uB144 M\uC6D4 d\uC77C dddd";
    // The designator leads here: 15:05 becomes the afternoon word, a space and "3:05".
    c.shortTimePattern = "tt h:mm";
    c.longTimePattern = "tt h:mm:ss";
    c.monthDayPattern = "M\uC6D4 d\uC77C";
    c.yearMonthPattern = "yyyy\uB144 M\uC6D4";
    c.amDesignator = "\uC624\uC804";
    c.pmDesignator = "\uC624\uD6C4";
    c.dayNames = {"\uC77C\uC694\uC77C", "\uC6D4\uC694\uC77C", "\uD654\uC694\uC77C", "\uC218\uC694\uC77C",
                  "\uBAA9\uC694\uC77C", "\uAE08\uC694\uC77C", "\uD1A0\uC694\uC77C"};
    c.abbreviatedDayNames = {"\uC77C", "\uC6D4", "\uD654", "\uC218", "\uBAA9", "\uAE08", "\uD1A0"};
    // A Korean month name is its number plus one fixed syllable, so both tables are generated;
    // month 3 lands at index 2.
    for (int month = 1; month <= 12; ++month) {
        c.monthNames[month - 1] = std::to_string(month) + "\uC6D4";
        c.abbreviatedMonthNames[month - 1] = c.monthNames[month - 1];
    }
    return c;
}

// The slot is built on first use, so it is ready even for a call made during another file's static
// initialisation.
CultureInfo& CurrentSlot() {
    static CultureInfo current = CultureInfo::Invariant();
    return current;
}

// The variable exists so that the registration runs during static initialisation.
const bool registered = Runtime::RegisterReset(
    "CultureInfo", [] { CultureInfo::SetCurrent(CultureInfo::Invariant()); }, Runtime::Phase::Engine);

} // namespace

// The member initialisers in the struct are this culture's data, so changing one also changes each
// named culture that does not set that field.
const CultureInfo& CultureInfo::Invariant() {
    static const CultureInfo invariant;
    return invariant;
}

// Only full names match: "de" gives nullopt, and the choice of a fallback is left to the caller.
std::optional<CultureInfo> CultureInfo::Get(std::string_view name) {
    if (name.empty()) {
        return Invariant();
    }
    if (EqualsIgnoreAsciiCase(name, "en-US")) {
        return MakeEnglishUnitedStates();
    }
    if (EqualsIgnoreAsciiCase(name, "de-DE")) {
        return MakeGermanGermany();
    }
    if (EqualsIgnoreAsciiCase(name, "fr-FR")) {
        return MakeFrenchFrance();
    }
    if (EqualsIgnoreAsciiCase(name, "ko-KR")) {
        return MakeKoreanKorea();
    }
    return std::nullopt;
}

// SetCurrent assigns into the same object, so a reference kept from here shows the new culture
// afterwards; copy it to keep the old one.
const CultureInfo& CultureInfo::Current() {
    return CurrentSlot();
}

void CultureInfo::SetCurrent(const CultureInfo& culture) {
    // Copy first: the argument may be the current culture itself.
    CultureInfo copy = culture;
    CurrentSlot() = std::move(copy);
}

} // namespace engine
