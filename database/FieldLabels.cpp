// SPDX-License-Identifier: GPL-3.0-or-later
#include "database/FieldLabels.h"

#include "util/SettingsFile.h"

namespace orvita {

namespace {
// By key number less one: Name 1-3 private and business, TEL1-4 private and
// business, Frei 1-3. Words a reader of the labels understands (the vCard
// exchange takes "Name" for the family name, "Firma" for the organisation,
// "Fax" and "Mobil" for the kinds of number, "E-Mail", "Internet" and
// "Geburtstag" for what the free fields hold).
constexpr std::array<const char*, FieldLabelKeyCount> Defaults = {
    "Name:",  "Vorname:", "Zusatz:",    "Firma:", "Kontakt:", "Zusatz:", "Telefon:",  "Telefon 2:", "Fax:",
    "Mobil:", "Telefon:", "Telefon 2:", "Fax:",   "Mobil:",   "E-Mail:", "Internet:", "Geburtstag:"};
} // namespace

int FieldLabelKey(bool business, int field) {
    if (field < LabelTel1)
        return (business ? 4 : 1) + field;
    if (field < LabelFrei1)
        return (business ? 11 : 7) + (field - LabelTel1);
    return 15 + (field - LabelFrei1);
}

std::string DefaultFieldLabel(int key) {
    if (key < 1 || key > FieldLabelKeyCount)
        return std::string();
    return Defaults[static_cast<std::size_t>(key - 1)];
}

std::string ReadFieldLabel(bool business, int field) {
    const int key = FieldLabelKey(business, field);
    return SettingsFile::ReadIndexedString(FieldLabelSection, FieldLabelPrefix, key, DefaultFieldLabel(key),
                                           FieldLabelBuffer);
}

std::array<std::string, LabelledFieldCount> ReadFieldLabels(bool business) {
    std::array<std::string, LabelledFieldCount> labels;
    for (int field = 0; field < LabelledFieldCount; ++field)
        labels[static_cast<std::size_t>(field)] = ReadFieldLabel(business, field);
    return labels;
}

} // namespace orvita
