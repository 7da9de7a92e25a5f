// The text form of vCards: unfolding, 2.1's quoted-printable and charsets,
// escapes, the cards a damaged file still gives, and folding on writing
// (never inside a UTF-8 character).

#include "exchange/core/VCardText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orvita;

namespace {

// Copies each entry, since the callback gets only a reference. Unreadable cards are delivered too,
// so the number of entries is the number of cards begun, not of cards read.
std::vector<VCardEntry> readAll(std::string_view text) {
    std::vector<VCardEntry> entries;
    ReadVCards(text, [&](VCardEntry& e) { entries.push_back(e); });
    return entries;
}

// Returns the first match, compared exactly, so the name must be in capitals as the cases give it.
// The pointer leads into the card and is valid only as long as the caller keeps its entries.
const VCardProperty* property(const VCard& card, const std::string& name) {
    for (const VCardProperty& p : card.properties)
        if (p.name == name)
            return &p;
    return nullptr;
}

// One row per way of writing a value. The texts are C strings, so a case cannot contain a zero
// byte.
struct ValueCase {
    const char* name;
    const char* text; // one card
    const char* property;
    const char* expected; // UTF-8, escapes resolved
};

class VCardValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(VCardValue, ReadsAsTheWriterMeantIt) {
    const ValueCase& c = GetParam();
    const auto entries = readAll(c.text);
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_TRUE(entries[0].readable) << entries[0].fault;
    const VCardProperty* p = property(entries[0].card, c.property);
    ASSERT_NE(p, nullptr);
    // The reader undoes folding, quoted-printable and charset but leaves backslash escapes in
    // place, because a structured value must be split at its separators first. Unescaping is the
    // caller's last step.
    EXPECT_EQ(UnescapeText(p->value), c.expected);
}

// Unfolding removes the line break and exactly one blank or tab: "lange \r\n Zeile" keeps the
// blank before the break, while "ge\r\n\tfaltet" joins to "gefaltet". A quoted-printable soft
// break takes in the next line, with two limits: in "zwei=" before an empty line only that empty
// line is used up and TEL stays a property of its own, and "eins=" right before END:VCARD must not
// swallow the END, or the card would be lost.
INSTANTIATE_TEST_SUITE_P(
    Cards, VCardValue,
    ::testing::Values(
        ValueCase{"FoldedWithBlankAndTab",
                  "BEGIN:VCARD\r\nVERSION:4.0\r\nNOTE:Eine lange \r\n Zeile, ge\r\n\tfaltet\r\nEND:VCARD\r\n", "NOTE",
                  "Eine lange Zeile, gefaltet"},
        ValueCase{"BareLineFeeds", "BEGIN:VCARD\nVERSION:3.0\nFN:J\xC3\xBCrgen\nEND:VCARD\n", "FN", "J\xC3\xBCrgen"},
        ValueCase{"EscapedLineBreaksAndSeparators",
                  "BEGIN:VCARD\r\nVERSION:4.0\r\nNOTE:a\\nb\\Nc\\, d\\; e\\\\f\r\nEND:VCARD\r\n", "NOTE",
                  "a\nb\nc, d; e\\f"},
        ValueCase{"QuotedPrintableLatin1",
                  "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:J=FCrgen M=FCller\r\n"
                  "END:VCARD\r\n",
                  "FN", "J\xC3\xBCrgen M\xC3\xBCller"},
        ValueCase{"QuotedPrintableSoftBreakAndBareParameter",
                  "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;QUOTED-PRINTABLE;CHARSET=UTF-8:Stra=C3=9Fe=0D=0Aund =\r\nmehr\r\n"
                  "END:VCARD\r\n",
                  "NOTE",
                  "Stra\xC3\x9F"
                  "e\r\nund mehr"},
        ValueCase{"Windows1252WithoutCharset", "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:K\xF6ln \x80\r\nEND:VCARD\r\n", "FN",
                  "K\xC3\xB6ln \xE2\x82\xAC"},
        ValueCase{"CrCrLfAsPhonesWriteIt", "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nFN:Eva\r\r\n Lang\r\r\nEND:VCARD\r\r\n",
                  "FN", "EvaLang"},
        ValueCase{"LoneCarriageReturns", "BEGIN:VCARD\rVERSION:3.0\rFN:Eva\r Lang\rEND:VCARD\r", "FN", "EvaLang"},
        ValueCase{"ByteOrderMark",
                  "\xEF\xBB\xBF"
                  "BEGIN:VCARD\nVERSION:3.0\nFN:Eva\nEND:VCARD\n",
                  "FN", "Eva"},
        ValueCase{"SoftBreakBeforeAnEmptyLine",
                  "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;ENCODING=QUOTED-PRINTABLE:eins=0D=0A=\r\nzwei=\r\n\r\n"
                  "TEL:1\r\nEND:VCARD\r\n",
                  "NOTE", "eins\r\nzwei"},
        ValueCase{"SoftBreakRightBeforeTheEnd",
                  "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;ENCODING=QUOTED-PRINTABLE:eins=\r\nEND:VCARD\r\n", "NOTE",
                  "eins"},
        ValueCase{"CharsetTheSystemConverts",
                  "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=KOI8-R:\xE9\xD7\xC1\xCE\r\nEND:VCARD\r\n", "FN",
                  "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD"},
        ValueCase{"GroupedPropertyAndQuotedParameter",
                  "BEGIN:VCARD\r\nVERSION:4.0\r\nitem1.TEL;TYPE=\"work,voice\":+49 30 1\r\nEND:VCARD\r\n", "TEL",
                  "+49 30 1"}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// Bare parameters as in 2.1, a quoted list with commas and a repeated lower-case "type=" must all
// lead to the same set. HasType ignores case: "cell" is found as "CELL".
TEST(VCardText, TypesFromEveryWayOfWritingThem) {
    const auto entries = readAll("BEGIN:VCARD\r\nVERSION:2.1\r\nTEL;WORK;FAX:1\r\nTEL;TYPE=\"cell,voice\":2\r\n"
                                 "TEL;type=HOME;type=pref:3\r\nEND:VCARD\r\n");
    ASSERT_EQ(entries.size(), 1u);
    const auto& props = entries[0].card.properties;
    // Three, because VERSION is kept in card.version and does not appear among the properties.
    ASSERT_EQ(props.size(), 3u);
    EXPECT_TRUE(props[0].HasType("fax") && props[0].HasType("work"));
    EXPECT_TRUE(props[1].HasType("CELL") && !props[1].HasType("fax"));
    EXPECT_TRUE(props[2].HasType("home") && props[2].HasType("pref"));
    EXPECT_EQ(entries[0].card.version, "2.1");
}

// A card is lost only without its END; a bad line costs only that line (named, kept as it stood).
TEST(VCardText, DamagedCardsAreReportedByPositionAndBadLinesOnlyCostThemselves) {
    const std::string text = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Eins\r\nEND:VCARD\r\n"          // lines 1-4
                             "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Halb\r\n"                       // 5-7, no END
                             "BEGIN:VCARD\r\nVERSION:4.0\r\nkein Doppelpunkt\r\nEND:VCARD\r\n" // 8-11
                             "BEGIN:VCARD\r\nVERSION:4.0\r\nNOTE:a\x01"
                             "b\r\nEND:VCARD\r\n"                                                      // 12-15
                             "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=X-UNBEKANNT:x\r\nEND:VCARD\r\n" // 16-19
                             "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Zwei\r\nEND:VCARD\r\n"                  // 20-23
                             "BEGIN:VCARD\r\nFN:Ohne Ende\r\n";                                        // 24-25
    const auto entries = readAll(text);
    ASSERT_EQ(entries.size(), 7u);
    std::vector<std::size_t> lines;
    for (const VCardEntry& e : entries)
        lines.push_back(e.line);
    // The line reported for a card is that of its BEGIN, counted from 1 through the whole text.
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 5, 8, 12, 16, 20, 24}));
    // Indices from 0: the second and the last card. Nothing of an unreadable card is handed on,
    // not even FN:Halb, which was read before the fault showed.
    for (std::size_t bad : {1, 6}) {
        EXPECT_FALSE(entries[bad].readable) << bad;
        EXPECT_TRUE(entries[bad].card.properties.empty()) << bad;
    }
    EXPECT_NE(entries[1].fault.find("END:VCARD"), std::string::npos);
    EXPECT_NE(entries[6].fault.find("Ende der Datei"), std::string::npos);
    // The entry's own number counts from 1, so index 6 is card 7.
    EXPECT_EQ(entries[6].number, 7u);
    EXPECT_EQ(entries[5].card.properties.at(0).value, "Zwei");

    // Here card is the index into entries, while line is the position in the file, not within the
    // card.
    struct Repaired {
        std::size_t card, line;
        const char* said;
    };
    for (const Repaired& r : {Repaired{2, 10, "keine vCard-Zeile"}, Repaired{3, 14, "NOTE: Steuerzeichen"},
                              Repaired{4, 18, "FN: der Zeichensatz X-UNBEKANNT wird nicht"}}) {
        const VCardEntry& e = entries[r.card];
        EXPECT_TRUE(e.readable) << r.card;
        ASSERT_EQ(e.problems.size(), 1u) << r.card;
        EXPECT_EQ(e.problems[0].line, r.line);
        EXPECT_EQ(e.problems[0].text.rfind(r.said, 0), 0u) << e.problems[0].text;
    }
    // A line that cannot be read is kept word for word, so that the import can save it in the
    // note.
    EXPECT_EQ(entries[2].card.leftOut, std::vector<std::string>{"kein Doppelpunkt"});
    // A control character costs only itself: a blank takes its place and the property stays. The
    // literal is split because \x01b would be read as one escape.
    EXPECT_EQ(entries[3].card.properties.at(0).value, "a b");
    EXPECT_TRUE(entries[4].card.properties.empty());
    // Without a known charset the value cannot be converted, so the whole property is left out and
    // its raw line kept, parameters included.
    EXPECT_EQ(entries[4].card.leftOut, std::vector<std::string>{"FN;CHARSET=X-UNBEKANNT:x"});
    EXPECT_TRUE(entries[0].problems.empty());
}

TEST(VCardText, SplitsStructuredValuesAtUnescapedSeparatorsOnly) {
    // Splits first and unescapes each part afterwards, so "M\;ller" stays one part and becomes
    // "M;ller". Empty parts count, also the one after the last semicolon: five in all.
    EXPECT_EQ(SplitValue("M\\;ller;Hans;;Dr.\\, med.;", ';'),
              (std::vector<std::string>{"M;ller", "Hans", "", "Dr., med.", ""}));
    EXPECT_EQ(SplitValue("Kunde\\,Bonn,Lieferant", ','), (std::vector<std::string>{"Kunde,Bonn", "Lieferant"}));
}

TEST(VCardText, EscapesWhatTheRfcAsks) {
    // CR LF, a lone LF and a lone CR each become one \n escape; CR LF must not give two.
    EXPECT_EQ(EscapeText("a,b;c\\d\r\ne\nf\rg"), "a\\,b\\;c\\\\d\\ne\\nf\\ng");
    // The round trip is exact only for text with plain LF, since other line breaks come back as
    // LF.
    EXPECT_EQ(UnescapeText(EscapeText("Zeile 1\nZeile; 2, \\ Ende")), "Zeile 1\nZeile; 2, \\ Ende");
}

TEST(VCardText, FoldsBefore75OctetsNeverInsideACharacter) {
    // 'ä' is two octets: a line of them can only be cut between two.
    for (std::size_t prefix = 0; prefix < 4; ++prefix) {
        std::string line = "NOTE:" + std::string(prefix, 'x');
        for (int i = 0; i < 200; ++i)
            line += "\xC3\xA4";
        std::string out;
        AppendContentLine(out, line);
        std::string unfolded;
        std::size_t start = 0;
        while (start < out.size()) {
            const std::size_t end = out.find("\r\n", start);
            ASSERT_NE(end, std::string::npos);
            const std::string physical = out.substr(start, end - start);
            EXPECT_LE(physical.size(), 75u);
            // A continuation line begins with one blank that belongs to the folding and counts
            // towards the 75; it is taken off before the pieces are joined.
            const std::string content = start == 0 ? physical : physical.substr(1);
            if (start != 0) {
                EXPECT_EQ(physical[0], ' ');
            }
            // Must stop the test here, since the next check reads the first octet.
            ASSERT_FALSE(content.empty());
            // Octets inside a UTF-8 character have the top bits 10. \xC3 gives 0xC0 and may begin
            // a line; \xA4 gives 0x80 and would mean a letter was cut in two.
            EXPECT_NE(static_cast<unsigned char>(content[0]) & 0xC0, 0x80) << "cut inside a character";
            unfolded += content;
            start = end + 2;
        }
        EXPECT_EQ(unfolded, line);
        // The program's own reader has to reach the same result as the unfolding by hand. The card
        // has no VERSION, and NOTE is its first property.
        const auto entries = readAll("BEGIN:VCARD\r\n" + out + "END:VCARD\r\n");
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ("NOTE:" + entries[0].card.properties.at(0).value, line);
    }
}

} // namespace
