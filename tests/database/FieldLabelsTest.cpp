// SPDX-License-Identifier: GPL-3.0-or-later
// The field labels as every reader sees them: which key each field of a
// private and a business address reads, the defaults of missing keys, an
// empty label kept empty, the 14-character limit.

#include "database/FieldLabels.h"
#include "tests/support/TestEnvironment.h"
#include "util/SettingsFile.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace orvita;
using namespace orvita::testing;

namespace {

using Labels = std::array<std::string, LabelledFieldCount>;

// A distinct text under each key makes a swapped or shifted key show up in the arrays. Private
// addresses take keys 1 to 3 and 7 to 10, business addresses 4 to 6 and 11 to 14, and both share
// 15 to 17.
TEST(FieldLabels, EachFieldReadsItsOwnKey) {
    TestEnvironment env;
    for (int key = 1; key <= FieldLabelKeyCount; ++key)
        SettingsFile::WriteIndexedString(FieldLabelSection, FieldLabelPrefix, key, "Feld " + std::to_string(key));
    EXPECT_EQ(ReadFieldLabels(false), (Labels{"Feld 1", "Feld 2", "Feld 3", "Feld 7", "Feld 8", "Feld 9", "Feld 10",
                                              "Feld 15", "Feld 16", "Feld 17"}));
    EXPECT_EQ(ReadFieldLabels(true), (Labels{"Feld 4", "Feld 5", "Feld 6", "Feld 11", "Feld 12", "Feld 13", "Feld 14",
                                             "Feld 15", "Feld 16", "Feld 17"}));
}

TEST(FieldLabels, MissingKeysGiveTheDefaultsAndStoredTextsStayAsStored) {
    TestEnvironment env;
    // Both default lists are read before the first write of this test, because a stored text, even
    // an empty one, takes the place of its default.
    EXPECT_EQ(ReadFieldLabels(false), (Labels{"Name:", "Vorname:", "Zusatz:", "Telefon:", "Telefon 2:", "Fax:",
                                              "Mobil:", "E-Mail:", "Internet:", "Geburtstag:"}));
    EXPECT_EQ(ReadFieldLabels(true), (Labels{"Firma:", "Kontakt:", "Zusatz:", "Telefon:", "Telefon 2:", "Fax:",
                                             "Mobil:", "E-Mail:", "Internet:", "Geburtstag:"}));

    // Only the business key is blanked. The private list reads the same field from another key (10
    // instead of 14), so it must still give its default "Mobil:".
    SettingsFile::WriteIndexedString(FieldLabelSection, FieldLabelPrefix, FieldLabelKey(true, LabelTel4), "");
    SettingsFile::WriteIndexedString(FieldLabelSection, FieldLabelPrefix, FieldLabelKey(false, LabelName1),
                                     "Familienname des Kunden");
    EXPECT_EQ(ReadFieldLabel(true, LabelTel4), "");
    EXPECT_EQ(ReadFieldLabel(false, LabelTel4), "Mobil:");
    // The 23 characters stored above come back cut to 14: twelve for "Familienname", the blank and
    // the "d".
    EXPECT_EQ(ReadFieldLabel(false, LabelName1), "Familienname d");
}

} // namespace
