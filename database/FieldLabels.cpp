#include "database/FieldLabels.h"

#include "util/SettingsFile.h"

namespace orvita {

namespace {
// By key number less one: Name 1-3 private and business, TEL1-4 private and
// business, Frei 1-3.
constexpr std::array<const char*, FieldLabelKeyCount> Defaults = {
    "NAME1", "NAME2", "NAME3", "NAME1", "NAME2", "NAME3",   "TEL1",    "TEL2",   "TEL3",
    "TEL4",  "TEL1",  "TEL2",  "TEL3",  "TEL4",  "Frei 1:", "Frei 2:", "Frei 3:"};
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
    return SettingsFile::readIndexedString(FieldLabelSection, FieldLabelPrefix, key, DefaultFieldLabel(key),
                                           FieldLabelBuffer);
}

std::array<std::string, LabelledFieldCount> ReadFieldLabels(bool business) {
    std::array<std::string, LabelledFieldCount> labels;
    for (int field = 0; field < LabelledFieldCount; ++field)
        labels[static_cast<std::size_t>(field)] = ReadFieldLabel(business, field);
    return labels;
}

} // namespace orvita
