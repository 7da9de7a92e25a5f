/*
 * Supplies the entry form's salutations from the settings, with built-in words as fallback, and
 * cuts the prefix out of a phone number.
 */
#include "addresses/AddressWindowRules.h"

#include "util/SettingsFile.h"

namespace orvita {
namespace {
constexpr const char* Section = "ADRESSVERWALTUNG";
}

std::string DefaultSalutation(int n) {
    static constexpr std::array<const char*, 8> defaults = {"Herr",     "Frau",     "Familie",        "Firma",
                                                            "Herr Dr.", "Frau Dr.", "Herr Prof. Dr.", "Frau Prof. Dr."};
    // Any n outside 1 to 8 gives an empty string.
    return n >= 1 && n <= 8 ? defaults[static_cast<std::size_t>(n - 1)] : std::string();
}

std::array<std::string, 8> Salutations() {
    std::array<std::string, 8> list;
    for (int i = 0; i < 8; ++i)
        list[static_cast<std::size_t>(i)] =
            SettingsFile::ReadIndexedString(Section, "ANREDE", i + 1, DefaultSalutation(i + 1), 40);
    return list;
}

std::optional<std::string> PhonePrefix(const std::string& above) {
    // A slash after the 49th character counts as none. "0123/4567" gives "0123/".
    const std::string text = above.substr(0, 49);
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return std::nullopt;
    return text.substr(0, slash + 1);
}

} // namespace orvita
