/*
 * Holds the fixed list of address fields and hands it out whole, by field number, or as separate
 * name and code lists. Lookup by number does no search: it relies on each row standing at its
 * number minus one. Only text fields carry a record member, so users must look at the kind before
 * following that pointer.
 */
#include "database/AddressFields.h"

namespace orvita {

namespace {
using K = AddressFieldKind;
using R = AddressRecord;

// Rows must stay in number order. The last value is the record's width, which can differ from the
// type code: PLZ has "A10" but 11.
const std::array<AddressField, AddressFieldCount> fields = {{
    {1, "NUMMER", "N", K::Number, nullptr, 0},       {2, "KATEGORIE", "A40", K::Text, &R::Kategorie, 40},
    {3, "PRIVAT", "S", K::Small, nullptr, 0},        {4, "ERFDATUM", "D", K::Date, nullptr, 0},
    {5, "ANREDE", "A40", K::Text, &R::Anrede, 40},   {6, "NAME1", "A40", K::Text, &R::Name1, 40},
    {7, "NAME2", "A40", K::Text, &R::Name2, 40},     {8, "NAME3", "A40", K::Text, &R::Name3, 40},
    {9, "STRASSE", "A40", K::Text, &R::Strasse, 40}, {10, "POSTFACH", "A40", K::Text, &R::Postfach, 40},
    {11, "PLZ", "A10", K::Text, &R::Plz, 11},        {12, "ORT", "A40", K::Text, &R::Ort, 40},
    {13, "LAND", "A40", K::Text, &R::Land, 40},      {14, "TEL1", "A40", K::Text, &R::Tel1, 40},
    {15, "TEL2", "A40", K::Text, &R::Tel2, 40},      {16, "TEL3", "A40", K::Text, &R::Tel3, 40},
    {17, "TEL4", "A40", K::Text, &R::Tel4, 40},      {18, "INFO", "A255", K::Text, &R::Info, 256},
    {19, "BANK", "A80", K::Text, &R::Bank, 80},      {20, "BLZ", "A40", K::Text, &R::Blz, 40},
    {21, "KTO", "A40", K::Text, &R::Kto, 40},        {22, "FREI1", "A40", K::Text, &R::Frei1, 40},
    {23, "FREI2", "A40", K::Text, &R::Frei2, 40},    {24, "FREI3", "A40", K::Text, &R::Frei3, 40},
    {25, "NOTIZ", "M", K::Memo, nullptr, 0},         {26, "TAG", "S", K::Small, nullptr, 0},
}};
} // namespace

const std::array<AddressField, AddressFieldCount>& AddressFields() { return fields; }

const AddressField* AddressFieldByNumber(int number) {
    if (number < 1 || number > AddressFieldCount)
        return nullptr;
    // Number 1 is at index 0 and number 26 at index 25.
    return &fields[static_cast<std::size_t>(number - 1)];
}

std::vector<std::string> AddressFieldNames() {
    std::vector<std::string> names;
    for (const AddressField& f : fields)
        names.emplace_back(f.name);
    return names;
}

// Walks the same array as AddressFieldNames, so entry i of both lists describes one field: index 0
// gives "NUMMER" and "N".
std::vector<std::string> AddressFieldCodes() {
    std::vector<std::string> codes;
    for (const AddressField& f : fields)
        codes.emplace_back(f.code);
    return codes;
}

} // namespace orvita
