#pragma once

// The one table of the address fields: number, table field name, type code
// for creating the table, and the record member with the width the record
// holds. The list window, the form, the clipboard, mail merge, import and
// printing all find their fields here.

#include "database/AddressRecord.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace orvita {

enum class AddressFieldKind { Text, Number, Small, Date, Memo };

struct AddressField {
    int number;       // 1..26, the field's number in ADRESSEN
    const char* name; // the table's field name
    const char* code; // type code for CreateTable
    AddressFieldKind kind;
    std::string AddressRecord::*text; // the record member of a text field, else nullptr
    std::size_t width;                // characters the record holds for a text field
};

constexpr int AddressFieldCount = 26;

// Field numbers used by code that needs one field in particular.
enum AddressFieldNumber {
    FieldNummer = 1,
    FieldKategorie = 2,
    FieldPrivat = 3,
    FieldErfDatum = 4,
    FieldName1 = 6,
    FieldPlz = 11,
    FieldNotiz = 25,
    FieldTag = 26,
};

const std::array<AddressField, AddressFieldCount>& AddressFields();

// The field of that number (1..26), nullptr outside.
const AddressField* AddressFieldByNumber(int number);

// The lists CreateTable takes for ADRESSEN.
std::vector<std::string> AddressFieldNames();
std::vector<std::string> AddressFieldCodes();

} // namespace orvita
