/*
 * Reads the address form's captions and salutations from the settings and cuts a phone prefix out
 * of a number. The functions keep no state, so each call to FormLabels() or Salutations() asks the
 * settings afresh.
 */
#include "addresses/AddressWindowRules.h"

#include "util/SettingsFile.h"

namespace orvita {
namespace {
constexpr const char* Section = "ADRESSVERWALTUNG";
}

std::array<std::string, FormLabelCount> FormLabels(bool business) {
    static const char* const defaults[FormLabelCount] = {"NAME1", "NAME2", "NAME3",   "TEL1",    "TEL2",
                                                         "TEL3",  "TEL4",  "Frei 1:", "Frei 2:", "Frei 3:"};
    std::array<std::string, FormLabelCount> labels;
    for (int i = 0; i < FormLabelCount; ++i) {
        // The position picks a block of keys: the first phone caption is i = 3, which gives 11 + 0
        // = FELD11 for business and 7 + 0 = FELD7 for private.
        int key;
        if (i < 3)
            key = (business ? 4 : 1) + i;
        else if (i < 7)
            key = (business ? 11 : 7) + (i - 3);
        else
            key = 15 + (i - 7);
        labels[static_cast<std::size_t>(i)] = SettingsFile::readIndexedString(Section, "FELD", key, defaults[i], 15);
    }
    return labels;
}

std::array<std::string, 8> Salutations() {
    std::array<std::string, 8> list;
    for (int i = 0; i < 8; ++i)
        list[static_cast<std::size_t>(i)] = SettingsFile::readIndexedString(Section, "ANREDE", i + 1, "Herr(in)", 40);
    return list;
}

std::optional<std::string> PhonePrefix(const std::string& above) {
    // "0123/456" gives "0123/"; a slash beyond the first 49 characters counts as missing.
    const std::string text = above.substr(0, 49);
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return std::nullopt;
    return text.substr(0, slash + 1);
}

} // namespace orvita
