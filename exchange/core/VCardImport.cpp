/*
 * Turns vCard text into rows of the address table. A file is mapped, or text is taken directly,
 * and both go through importText, which converts UTF-16 to UTF-8, lets ReadVCards deliver one card
 * at a time, turns each readable card into an address, writes its note as a memo and then appends
 * the record. CardAddressReader takes a card apart in a fixed order, and CardFiller puts values
 * into empty fields or writes them as lines of the note. The first failed write ends the storing,
 * and the report words the counts, skipped cards and problems for the user.
 */
#include "exchange/core/VCardImport.h"

#include "platform/MappedFile.h"

#include "database/AddressFields.h"
#include "database/AddressTable.h"
#include "engine/DbfFormat.h"
#include "engine/DbfTable.h"
#include "exchange/core/AddressImport.h"
#include "exchange/core/VCardOriginals.h"
#include "platform/Charset.h"
#include "platform/SystemError.h"
#include "util/NumberText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace orvita {

namespace {

// Caps the skipped cards and the line problems separately, so a report can show ten of each before
// it sums up the rest.
constexpr std::size_t ListedSkips = 10;

// The code points of UTF-8 text; a broken sequence gives U+FFFD.
template <typename Each> void forEachCodePoint(std::string_view text, Each each) {
    // No step is made by the loop header: a good sequence advances by its length, a broken one by
    // a single byte. Reading can thus pick up again at the very next byte, so C3 28 gives U+FFFD
    // and then "(".
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte alone tells the length. A continuation byte or an impossible lead byte
        // gives 0 and so counts as broken.
        std::size_t length = c < 0x80             ? 1
                             : (c & 0xE0) == 0xC0 ? 2
                             : (c & 0xF0) == 0xE0 ? 3
                             : (c & 0xF8) == 0xF0 ? 4
                                                  : 0;
        // Keeps the payload bits of the lead byte; each following byte adds six more. C3 A4 gives
        // 0x03, then 0x03 << 6 | 0x24 = 0xE4, the letter "ä".
        char32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        if (!ok) {
            each(U'\uFFFD');
            ++i;
            continue;
        }
        each(code);
        i += length;
    }
}

// The result is a view into the argument, so a caller that keeps it longer than the text has to
// copy it.
std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A raw structured value split at unescaped semicolons, escapes kept.
std::vector<std::string_view> rawParts(std::string_view value, std::size_t count) {
    // The parts are views into value, which must outlive them. At least count parts come back, the
    // lacking ones empty, so callers can index without a check; surplus parts are kept. With count
    // 5, "a\;b;c" gives "a\;b", "c" and three empty parts.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Skips the character after a backslash, so an escaped semicolon does not split and an
        // escaped backslash does not escape what follows it.
        if (value[i] == '\\')
            ++i;
        else if (value[i] == ';') {
            parts.push_back(value.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(value.substr(std::min(start, value.size())));
    if (parts.size() < count)
        parts.resize(count);
    return parts;
}

// The blank goes in just when both sides hold something, so a lone name or town gets no stray
// blank.
std::string joined(const std::string& a, const std::string& b) { return a.empty() || b.empty() ? a + b : a + " " + b; }

// The order settles numbers with several types: "work,fax" must come out as a fax and "home,cell"
// as a mobile phone, so the place types are asked last. A number with none of these types is
// Plain.
PhoneKind telKind(const VCardProperty& p) {
    if (p.HasType("fax"))
        return PhoneKind::Fax;
    if (p.HasType("cell") || p.HasType("mobile"))
        return PhoneKind::Cell;
    if (p.HasType("work"))
        return PhoneKind::Work;
    if (p.HasType("home"))
        return PhoneKind::Home;
    return PhoneKind::Plain;
}

// A TEL value as a person writes the number: a tel: URI (vCard 4) without
// its scheme, an extension as " App. 102", a local number after the prefix
// its phone-context gives; a text value as it stands.
std::string phoneText(const VCardProperty& p) {
    const std::string value = UnescapeText(p.value);
    // Lower case makes "TEL:" and "Tel:" count as the scheme too; a value shorter than four
    // characters simply does not match.
    std::string scheme = value.substr(0, 4);
    for (char& c : scheme)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    std::string kind = p.Parameter("VALUE");
    for (char& c : kind)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // A URI names VALUE=uri or is one (no blank in it); VALUE=text is a text whatever it begins with.
    if (scheme != "tel:" || kind == "text" || (kind != "uri" && value.find_first_of(" \t") != std::string::npos))
        return value;
    // Resolves %XX where both digits are there and valid: "%2B" is 2 * 16 + 11 = 43, a "+". "%0A"
    // would be 10, a control character, and stays as the three characters written.
    const auto decoded = [](std::string_view text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto hex = [](char c) {
                return c >= '0' && c <= '9'   ? c - '0'
                       : c >= 'A' && c <= 'F' ? c - 'A' + 10
                       : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                              : -1;
            };
            // A control character stays as written: no field takes one.
            if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0 &&
                hex(text[i + 1]) * 16 + hex(text[i + 2]) >= 0x20 && hex(text[i + 1]) * 16 + hex(text[i + 2]) != 0x7F) {
                out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    };
    // Cuts off the four characters of "tel:". The first part is the number, the others are
    // parameters; they are views into value, which lives to the end of the function.
    std::vector<std::string_view> parts = rawParts(std::string_view(value).substr(4), 1);
    std::string number = decoded(parts.front());
    std::string extension, context;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const std::size_t equals = part.find('=');
        // A parameter without "=" keeps its whole text as the name and gets an empty value.
        std::string name(part.substr(0, equals));
        for (char& c : name)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        const std::string given = equals == std::string_view::npos ? std::string() : decoded(part.substr(equals + 1));
        if (name == "ext")
            extension = given;
        else if (name == "phone-context")
            context = given;
    }
    // A context that does not begin with "+" is no dialling prefix and is left out, and a number
    // that already begins with "+" needs none. "tel:1234;phone-context=+49-30" becomes "+49-30
    // 1234", and "tel:+49-30-1234;ext=102" becomes "+49-30-1234 App. 102".
    if (!context.empty() && context.front() == '+' && !number.empty() && number.front() != '+')
        number = context + " " + number;
    return extension.empty() ? number : number + " App. " + extension;
}

// BDAY as the free field shows it: DD.MM.YYYY, DD.MM. without a year; other texts as they are.
std::string birthdayText(std::string value) {
    // Drops a time of day, so "1980-03-15T00:00" is read like "1980-03-15".
    value = value.substr(0, value.find('T'));
    std::string digits;
    for (char c : value)
        if (c != '-')
            digits += c;
    const bool allDigits = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The leading "--" stands for a missing year, so eight digits count as a full date just
    // without it: "19800315" gives "15.03.1980".
    if (allDigits && digits.size() == 8 && value.rfind("--", 0) != 0)
        return digits.substr(6, 2) + "." + digits.substr(4, 2) + "." + digits.substr(0, 4);
    // Four digits are month and day just after "--": "--0315" gives "15.03.", while a bare "1980"
    // is not taken for a day.
    if (allDigits && digits.size() == 4 && value.rfind("--", 0) == 0)
        return digits.substr(2, 2) + "." + digits.substr(0, 2) + ".";
    return value;
}

// A text in UTF-16 (by its byte order mark, or by the zero bytes of ASCII
// text without one) as UTF-8 in out; false for any other text.
bool utf16ToUtf8(std::string_view text, std::string& out) {
    // Without a byte order mark the first two units decide: "B", 0, "E", 0 is little endian, 0,
    // "B", 0, "E" big endian. Then there is no mark to skip and reading starts at 0 instead of 2.
    // When neither fits, out is left untouched.
    bool little;
    std::size_t at = 2;
    if (text.starts_with("\xFF\xFE"))
        little = true;
    else if (text.starts_with("\xFE\xFF"))
        little = false;
    else if (text.size() >= 4 && text[0] != '\0' && text[1] == '\0' && text[2] != '\0' && text[3] == '\0')
        little = true, at = 0;
    else if (text.size() >= 4 && text[0] == '\0' && text[1] != '\0' && text[2] == '\0' && text[3] != '\0')
        little = false, at = 0;
    else
        return false;
    // Reads two bytes from i; the caller checks that both lie inside the text.
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(text[i + 1]);
        return little ? (b << 8 | a) : (a << 8 | b);
    };
    out.clear();
    out.reserve(text.size());
    // A single byte left over at the end makes no unit and is dropped.
    for (; at + 1 < text.size(); at += 2) {
        char32_t code = unit(at);
        // A high surrogate joins with the low one after it, and the extra step passes over the
        // second unit: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate
        // without its partner becomes U+FFFD.
        if (code >= 0xD800 && code <= 0xDBFF && at + 3 < text.size() && unit(at + 2) >= 0xDC00 &&
            unit(at + 2) <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    return true;
}

// The first line of a file without cards as the message shows it: its
// first 40 characters, or that there is no line at all.
std::string whatWasFound(std::string_view text) {
    // The text must hold something other than blanks and line ends, otherwise begin would be no
    // valid position for substr. importText turns blank text away before it gets here.
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    const std::size_t end = text.find_first_of("\r\n", begin);
    std::string_view line = text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
    std::string shown;
    std::size_t characters = 0;
    forEachCodePoint(line, [&](char32_t code) {
        // Counting goes on past the fortieth character, as the total decides below whether "..."
        // follows.
        if (++characters > 40)
            return;
        unsigned char byte;
        // The message is Windows-1252, so control characters and characters that set lacks appear
        // as "?".
        shown += code >= 0x20 && UnicodeToWin1252(code, byte) ? static_cast<char>(byte) : '?';
    });
    if (characters > 40)
        shown += "...";
    return "die erste Zeile lautet \"" + shown + "\"";
}

// Writes values into one address on behalf of CardAddressReader. What a field already holds is the
// sole sign that it is taken, so the order of the calls decides which value wins. It keeps
// references to the address and the widths, and both must outlive it.
class CardFiller {
public:
    CardFiller(VCardCardAddress& out, const AddressFieldWidths& widths) : out_(out), widths_(widths) {}

    // Puts the value into the empty field n; false, leaving it, when the field holds something.
    bool Put(int n, std::string_view utf8) {
        // An empty or blank value counts as placed, so callers do not write a note line for
        // something the card did not hold.
        utf8 = trimmedBlanks(utf8);
        if (utf8.empty())
            return true;
        // n has to be the number of a text field; 0, which namedField and FirstEmpty use for
        // "none", must not get here.
        const AddressField* field = AddressFieldByNumber(n);
        std::string& target = out_.address.record.*(field->text);
        if (!target.empty())
            return false;
        // FieldForm reports through lossy that the field's form does not give the whole value. The
        // field then takes that form, and the original goes to the note, where it counts as one
        // noted value.
        bool lossy = false;
        const std::string value =
            FieldForm(utf8, static_cast<std::size_t>(std::max(0, widths_[static_cast<std::size_t>(n)])), lossy);
        target = value;
        if (lossy) {
            // After the other lines, in field order: where the export looks for them.
            originals.emplace_back(n, KeptOriginalLine(field->name, utf8));
            ++out_.notedValues;
        }
        return true;
    }

    // A value without a field: a line of the note saying what it was.
    void Note(const std::string& what, std::string_view utf8) {
        utf8 = trimmedBlanks(utf8);
        if (!utf8.empty())
            Line(what, utf8);
    }

    // For a value that must not be lost: when the field already holds another one, this one
    // becomes a line of the note.
    void PutOrNote(int n, const std::string& what, std::string_view utf8) {
        if (!Put(n, utf8))
            Note(what, utf8);
    }

    // Lines in the order the reader's steps produced them. CardAddressReader::Note joins them to
    // the text of the card's own NOTE.
    std::vector<std::string> lines;
    std::vector<std::pair<int, std::string>> originals; // by field number

private:
    // Every value that ends up here raises the count the report gives at its end; blank values
    // have been sorted out by Note before.
    void Line(const std::string& what, std::string_view utf8) {
        lines.push_back(what + ": " + NoteForm(utf8));
        ++out_.notedValues;
    }

    VCardCardAddress& out_;
    const AddressFieldWidths& widths_;
};

// i counts the name lines from 0 to 2, like the array the labels give for their roles.
constexpr int nameField(int i) { return FieldName1 + i; }
// These are field numbers as AddressFieldByNumber takes them. TEL1 to TEL4 must be consecutive,
// and so must FREI1 to FREI3, as namedField and FirstEmpty reach them by adding an index.
constexpr int FieldAnrede = 5, FieldStrasse = 9, FieldPostfach = 10, FieldOrt = 12, FieldLand = 13, FieldTel1 = 14,
              FieldInfo = 18, FieldBank = 19, FieldBlz = 20, FieldKto = 21, FieldFrei1 = 22;

// TEL1..TEL4 or FREI1..FREI3 by name; 0 for none.
int namedField(std::string_view name) {
    // The comparison is exact, including case, so a name the export does not write gives 0 and the
    // value is placed by the labels instead.
    for (int i = 0; i < 4; ++i)
        if (name == "TEL" + NumberText(i + 1))
            return FieldTel1 + i;
    for (int i = 0; i < 3; ++i)
        if (name == "FREI" + NumberText(i + 1))
            return FieldFrei1 + i;
    return 0;
}

// One card read into one address, a step per part of the card.
class CardAddressReader {
public:
    // Serves for one card: Read moves the address out at the end, so it must not be called twice.
    CardAddressReader(const VCard& card, const VCardLabels& labels, const AddressFieldWidths& widths)
        : card_(card), labels_(labels), r_(out_.address.record), fill_(out_, widths) {}

    // The order counts. PartnerKind comes first because the kind picks the labels and the ADR, and
    // because it splits ORG for Names. Note comes last because it collects the lines all other
    // steps leave. In between, the order of the steps is the order of their lines in the note.
    VCardCardAddress Read() {
        // The entry date is today unless OwnFields finds a stored one in the card.
        r_.ErfDatum = Today();
        PartnerKind();
        Names();
        PostalAddresses();
        PhonesMailWebBirthday();
        Categories();
        TitlesAndNicknames();
        for (const std::string& line : card_.leftOut)
            fill_.Note("Unlesbare Zeile (vCard)", line);
        OwnFields();
        Note();
        return std::move(out_);
    }

private:
    // The name must match exactly, and the first property in file order wins. The pointer leads
    // into the card, which must outlive the reader.
    const VCardProperty* First(const char* name) const {
        for (const VCardProperty& p : card_.properties)
            if (p.name == name)
                return &p;
        return nullptr;
    }
    std::vector<const VCardProperty*> All(const char* name) const {
        std::vector<const VCardProperty*> found;
        for (const VCardProperty& p : card_.properties)
            if (p.name == name)
                found.push_back(&p);
        return found;
    }

    // A card with ORG is a business address, unless the card says otherwise.
    void PartnerKind() {
        // ORG is split here even if X-ORVITA-PRIVAT decides the kind, since Names needs the
        // company and its units in either case.
        const VCardProperty* orgProperty = First("ORG");
        org_ = orgProperty ? SplitValue(orgProperty->value, ';') : std::vector<std::string>{};
        if (const VCardProperty* privat = First("X-ORVITA-PRIVAT"))
            r_.Privat = static_cast<std::int16_t>(TextNumber(trimmedBlanks(privat->value)));
        else
            r_.SetBusiness(!org_.empty() && !trimmedBlanks(org_.front()).empty());
        business_ = r_.IsBusiness();
    }

    // Names, by the roles the labels give (the export's placement reversed).
    void Names() {
        const VCardProperty* nProperty = First("N");
        // The parts stay escaped until they are split at commas or unescaped below; otherwise a
        // comma inside a name could not be told from one that separates two names.
        const std::vector<std::string_view> n = rawParts(nProperty ? std::string_view(nProperty->value) : "", 5);
        const std::string family = UnescapeText(n[0]);
        const std::string given = UnescapeText(n[1]);
        const std::vector<std::string> additional = n[2].empty() ? std::vector<std::string>{} : SplitValue(n[2], ',');
        const std::vector<std::string> prefixes = n[3].empty() ? std::vector<std::string>{} : SplitValue(n[3], ',');
        const auto roles = labels_.NameRoles(business_);
        bool hasNameFields = false;
        for (NameRole role : roles)
            hasNameFields |= role == NameRole::Family || role == NameRole::Given;
        bool familyUsed = false, givenUsed = false, orgUsed = false;
        // The first prefix belongs to ANREDE and the first part of ORG is the company, so the
        // lists for the name lines begin at 1. "Herr,Dr." puts "Herr" into ANREDE and offers "Dr."
        // to a line with the prefix role; the export writes ",Dr." when ANREDE is empty, which
        // keeps the positions.
        std::size_t nextAdditional = 0, nextPrefix = 1, nextUnit = 1;
        for (int i = 0; i < 3; ++i) {
            switch (roles[static_cast<std::size_t>(i)]) {
            case NameRole::Family: familyUsed = fill_.Put(nameField(i), family); break;
            case NameRole::Given: givenUsed = fill_.Put(nameField(i), given); break;
            case NameRole::Additional:
            case NameRole::Other:
                if (nextAdditional < additional.size())
                    fill_.Put(nameField(i), additional[nextAdditional++]);
                break;
            case NameRole::Prefix:
                if (nextPrefix < prefixes.size())
                    fill_.Put(nameField(i), prefixes[nextPrefix++]);
                break;
            case NameRole::Org: orgUsed = !org_.empty() && fill_.Put(nameField(i), org_.front()); break;
            case NameRole::OrgUnit:
                if (nextUnit < org_.size())
                    fill_.Put(nameField(i), org_[nextUnit++]);
                break;
            case NameRole::Contact:
                // Puts together what the export split at the last blank: family "Weber" and given
                // "Anna Maria" become "Anna Maria Weber" again. Where the labels have fields for
                // the family or given name, N belongs to those, and the contact comes from its
                // X-ORVITA-NAME line.
                if (!hasNameFields)
                    familyUsed = givenUsed = fill_.Put(nameField(i), joined(given, family));
                break;
            }
        }
        // Runs after the roles, so a line that N, ORG or the prefixes already filled keeps its
        // value and the own property goes to the note.
        for (int i = 0; i < 3; ++i)
            if (const VCardProperty* own = First(("X-ORVITA-NAME" + NumberText(i + 1)).c_str()))
                fill_.PutOrNote(nameField(i), std::string("NAME") + NumberText(i + 1), UnescapeText(own->value));
        if (!prefixes.empty())
            fill_.Put(FieldAnrede, prefixes.front());
        // From here on, whatever found no name line becomes a note line. The flags are false when
        // no line has the role; an empty name counts as used and leaves no line.
        if (!familyUsed)
            fill_.Note("Nachname (vCard N)", family);
        if (!givenUsed)
            fill_.Note("Vorname (vCard N)", given);
        for (; nextAdditional < additional.size(); ++nextAdditional)
            fill_.Note("Weiterer Vorname (vCard N)", additional[nextAdditional]);
        for (; nextPrefix < prefixes.size(); ++nextPrefix)
            fill_.Note("Titel (vCard N)", prefixes[nextPrefix]);
        for (const std::string& suffix : SplitValue(n[4], ','))
            fill_.Note("Namenszusatz (vCard N)", suffix);
        if (!orgUsed && !org_.empty())
            fill_.Note("Firma (vCard ORG)", org_.front());
        for (; nextUnit < org_.size(); ++nextUnit)
            fill_.Note("Abteilung (vCard ORG)", org_[nextUnit]);
        // FN repeats what N and ORG say, so it is read just when all three name lines are still
        // empty.
        if (r_.Name1.empty() && r_.Name2.empty() && r_.Name3.empty())
            if (const VCardProperty* fn = First("FN"))
                fill_.Put(FieldName1, UnescapeText(fn->value));
    }

    // The postal address: the one of the partner kind into the fields, else the first; the others into the note.
    void PostalAddresses() {
        const auto addresses = All("ADR");
        const VCardProperty* chosen = nullptr;
        // The first address of the fitting type wins, even if others of that type follow.
        for (const VCardProperty* adr : addresses)
            if (!chosen && adr->HasType(business_ ? "work" : "home"))
                chosen = adr;
        if (!chosen && !addresses.empty())
            chosen = addresses.front();
        for (const VCardProperty* adr : addresses) {
            std::vector<std::string> a = SplitValue(adr->value, ';');
            // Guarantees the seven parts read below: post box, extra line, street, town, region,
            // postcode and country, in the order vCard gives them.
            a.resize(std::max<std::size_t>(a.size(), 7));
            if (adr == chosen) {
                fill_.PutOrNote(FieldPostfach, "Postfach (vCard ADR)", a[0]);
                fill_.Note("Adresszusatz (vCard ADR)", a[1]);
                // The literal is split because an "e" right after \xDF would be read as another
                // hex digit.
                fill_.PutOrNote(FieldStrasse,
                                "Stra\xDF"
                                "e (vCard ADR)",
                                a[2]);
                fill_.PutOrNote(FieldOrt, "Ort (vCard ADR)", a[3]);
                fill_.Note("Region (vCard ADR)", a[4]);
                fill_.PutOrNote(FieldPlz, "PLZ (vCard ADR)", a[5]);
                fill_.PutOrNote(FieldLand, "Land (vCard ADR)", a[6]);
            } else {
                std::string whole;
                // One line holds the whole address, empty parts left out and the postcode put
                // before the town, as in "Hauptstr. 1, 10115 Berlin".
                for (const std::string& part : {a[0], a[1], a[2], joined(a[5], a[3]), a[4], a[6]})
                    if (!trimmedBlanks(part).empty())
                        whole += (whole.empty() ? "" : ", ") + std::string(trimmedBlanks(part));
                fill_.Note("Weitere Anschrift (vCard ADR)", whole);
            }
        }
    }

    // Phones, mail, web and birthday: first the fields the export named, then by the labels.
    void PhonesMailWebBirthday() {
        // The order protects the free fields: were the labels used first, a web address could take
        // a free field whose own text stands in X-ORVITA-FREI, and that text would end up in the
        // note.
        const std::vector<const VCardProperty*> rest = PlaceNamedFields();
        for (int i = 0; i < 3; ++i)
            if (const VCardProperty* own = First(("X-ORVITA-FREI" + NumberText(i + 1)).c_str()))
                fill_.PutOrNote(FieldFrei1 + i, "FREI" + NumberText(i + 1), UnescapeText(own->value));
        for (const VCardProperty* p : rest)
            PlaceByLabels(*p);
    }

    // X-ORVITA-FIELDS counts for the card as written; a card changed since
    // names another number of them. What finds no named field is handed back.
    std::vector<const VCardProperty*> PlaceNamedFields() {
        // This must gather the same four properties the export counts, in file order, as names and
        // properties are paired by position alone. "TEL1,TEL3" with two phones sends the first to
        // TEL1 and the second to TEL3.
        std::vector<const VCardProperty*> placed;
        for (const VCardProperty& p : card_.properties)
            if (p.name == "TEL" || p.name == "EMAIL" || p.name == "URL" || p.name == "BDAY")
                placed.push_back(&p);
        const VCardProperty* fieldsProperty = First("X-ORVITA-FIELDS");
        std::vector<std::string> fieldNames =
            fieldsProperty ? SplitValue(fieldsProperty->value, ',') : std::vector<std::string>{};
        // With a differing number the pairs would be shifted, so none of the names is used and all
        // values go by the labels.
        if (fieldNames.size() != placed.size())
            fieldNames.clear();
        std::vector<const VCardProperty*> rest;
        for (std::size_t k = 0; k < placed.size(); ++k) {
            const VCardProperty& p = *placed[k];
            const int named = fieldNames.empty() ? 0 : namedField(trimmedBlanks(fieldNames[k]));
            const std::string value = p.name == "BDAY"  ? birthdayText(UnescapeText(p.value))
                                      : p.name == "TEL" ? phoneText(p)
                                                        : UnescapeText(p.value);
            // Put is not reached for 0, which is no field. A named field that is already taken
            // sends the property to the labels as well.
            if (named == 0 || !fill_.Put(named, value))
                rest.push_back(&p);
        }
        return rest;
    }

    // Returns the number of the first empty field among count fields from the given one whose
    // index passes the test, or 0. The test gets the index from 0, as the labels count.
    template <typename Accepts> int FirstEmpty(int from, int count, Accepts accepts) const {
        for (int i = 0; i < count; ++i)
            if (accepts(i) && (r_.*(AddressFieldByNumber(from + i)->text)).empty())
                return from + i;
        return 0;
    }

    void PlaceByLabels(const VCardProperty& p) {
        int target = 0;
        std::string what;
        std::string value = p.name == "TEL" ? phoneText(p) : UnescapeText(p.value);
        const auto phoneOf = [&](PhoneKind kind) {
            // The kind is copied into the returned test, since the parameter is gone by the time
            // FirstEmpty calls it.
            return [this, kind](int i) { return labels_.PhoneKindOf(business_, i) == kind; };
        };
        const auto freeOf = [&](FreeKind kind) {
            return [this, kind](int i) { return labels_.FreeKindOf(i) == kind; };
        };
        if (p.name == "TEL") {
            const PhoneKind kind = telKind(p);
            // A field labelled for this very kind comes first, then one that says just "phone". A
            // second mobile number with neither left goes to the note rather than under a label
            // such as fax.
            target = FirstEmpty(FieldTel1, 4, phoneOf(kind));
            if (!target)
                target = FirstEmpty(FieldTel1, 4, phoneOf(PhoneKind::Plain));
            // A number of no known kind may also take a home or work field, but not one labelled
            // for fax, mobile or mail.
            if (!target && kind == PhoneKind::Plain)
                target = FirstEmpty(FieldTel1, 4, [&](int i) {
                    const PhoneKind label = labels_.PhoneKindOf(business_, i);
                    return label == PhoneKind::Home || label == PhoneKind::Work;
                });
            what = "Telefon (vCard TEL)";
        } else if (p.name == "EMAIL") {
            // A phone field labelled for mail is preferred to the free fields; a free field
            // without a special label is the last resort.
            target = FirstEmpty(FieldTel1, 4, phoneOf(PhoneKind::Mail));
            if (!target)
                target = FirstEmpty(FieldFrei1, 3, freeOf(FreeKind::Mail));
            if (!target)
                target = FirstEmpty(FieldFrei1, 3, freeOf(FreeKind::Plain));
            what = "E-Mail (vCard EMAIL)";
        } else if (p.name == "URL") {
            target = FirstEmpty(FieldFrei1, 3, freeOf(FreeKind::Url));
            if (!target)
                target = FirstEmpty(FieldFrei1, 3, freeOf(FreeKind::Plain));
            what = "Internet (vCard URL)";
        } else {
            value = birthdayText(value);
            // There is no fallback to an unlabelled free field here: without an empty birthday
            // field the date goes to the note.
            target = FirstEmpty(FieldFrei1, 3, freeOf(FreeKind::Birthday));
            what = "Geburtstag (vCard BDAY)";
        }
        if (target)
            fill_.PutOrNote(target, what, value);
        else
            fill_.Note(what, value);
    }

    // The first category into KATEGORIE, the others into the note.
    void Categories() {
        std::vector<std::string> categories;
        // A card may have several CATEGORIES lines, each with a list. They are gathered into one
        // list, so "first" means the first that is not blank in the whole card.
        for (const VCardProperty* p : All("CATEGORIES"))
            for (const std::string& item : SplitValue(p->value, ','))
                if (!trimmedBlanks(item).empty())
                    categories.emplace_back(trimmedBlanks(item));
        if (!categories.empty())
            fill_.Put(FieldKategorie, categories.front());
        for (std::size_t i = 1; i < categories.size(); ++i)
            fill_.Note("Weitere Kategorie (vCard CATEGORIES)", categories[i]);
    }

    // These three have no field in the address, so each one found becomes a line of the note.
    void TitlesAndNicknames() {
        for (const auto& [name, what] :
             {std::pair{"TITLE", "Position (vCard TITLE)"}, std::pair{"ROLE", "Funktion (vCard ROLE)"},
              std::pair{"NICKNAME", "Spitzname (vCard NICKNAME)"}})
            for (const VCardProperty* p : All(name))
                fill_.Note(what, UnescapeText(p->value));
    }

    // The fields vCard has no property for, as the export wrote them.
    void OwnFields() {
        const std::pair<const char*, int> own[] = {{"X-ORVITA-INFO", FieldInfo},
                                                   {"X-ORVITA-BANK", FieldBank},
                                                   {"X-ORVITA-BLZ", FieldBlz},
                                                   {"X-ORVITA-KTO", FieldKto}};
        for (const auto& [name, field] : own)
            if (const VCardProperty* p = First(name))
                fill_.PutOrNote(field, AddressFieldByNumber(field)->name, UnescapeText(p->value));
        if (const VCardProperty* p = First("X-ORVITA-ERFDATUM")) {
            const std::string_view date = trimmedBlanks(p->value);
            // An empty value says the address had no entry date. That differs from a missing
            // property, which leaves today's date, so it needs a flag for importText.
            if (date.empty()) {
                out_.entryDateBlank = true;
            } else if (date.size() == 8 &&
                       std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                // The digits are kept as text and also as a day number: "20240305" is read as day
                // 05, month 03, year 2024. A value of another form leaves today's date.
                out_.address.entryDate = std::string(date);
                r_.ErfDatum = DateToDayNumber(TextNumber(date.substr(6, 2)), TextNumber(date.substr(4, 2)),
                                              TextNumber(date.substr(0, 4)));
            }
        }
    }

    // NOTE first, then a line for each value kept for want of a field.
    void Note() {
        std::string note;
        // Several NOTE properties are joined with an empty line between them, while the lines
        // added below follow without one.
        for (const VCardProperty* p : All("NOTE"))
            note += (note.empty() ? "" : "\r\n\r\n") + NoteForm(UnescapeText(p->value));
        for (const std::string& line : fill_.lines)
            note += (note.empty() ? "" : "\r\n") + line;
        // Fields are not filled in the order of their numbers, ANREDE for instance after the name
        // lines, so the kept originals are sorted before they go to the end of the note.
        std::stable_sort(fill_.originals.begin(), fill_.originals.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [field, line] : fill_.originals)
            note += (note.empty() ? "" : "\r\n") + line;
        out_.address.note = std::move(note);
    }

    const VCard& card_;
    const VCardLabels& labels_;
    // Must be declared before r_ and fill_, which are bound to it in the constructor; members are
    // set up in the order of declaration.
    VCardCardAddress out_;
    AddressRecord& r_;
    CardFiller fill_;
    std::vector<std::string> org_;
    bool business_ = false;
};

// The import of text; passed(bytes) after each card, with the bytes of
// the text read so far (not called when the text had to be converted).
VCardImportResult importText(DbfTable& addresses, std::string_view original, PassProgress* progress,
                             const std::function<void(std::size_t)>& passed);

} // namespace

// Touches no table: the number and the memo block of the note are given by importText when it
// stores the address.
VCardCardAddress ReadCardAddress(const VCard& card, const VCardLabels& labels, const AddressFieldWidths& widths) {
    return CardAddressReader(card, labels, widths).Read();
}

VCardImportResult ImportVCards(DbfTable& addresses, const std::string& path, PassProgress* progress) {
    VCardImportResult result;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A path that is missing or whose size cannot be read is reported like a directory; nothing
    // has been written by then.
    if (error || std::filesystem::is_directory(path)) {
        result.problem = path + "\r\nDie Datei kann nicht gelesen werden.";
        return result;
    }
    if (size > VCardFileLimit) {
        result.problem = path + "\r\nDie Datei ist gr\xF6\xDF"
                                "er als 512 MB und wird nicht importiert.";
        return result;
    }
    // Read through a mapping whose pages go back once the cards on them are
    // in: memory stays a window behind the reader, whatever the file's size.
    MappedFile file;
    if (file.Open(path) != 0) {
        result.problem = path + "\r\nDie Datei kann nicht gelesen werden.";
        return result;
    }
    // The text is a view into the mapping, so file has to stay open until importText returns. The
    // callback gets the offset up to which the cards are finished.
    return importText(addresses, file.Text(), progress, [&file](std::size_t done) { file.Release(done); });
}

VCardImportResult ImportVCardText(DbfTable& addresses, std::string_view text, PassProgress* progress) {
    // Without a mapping there are no pages to give back, so the callback stays empty and
    // importText does not call it.
    return importText(addresses, text, progress, {});
}

namespace {
VCardImportResult importText(DbfTable& addresses, std::string_view original, PassProgress* progress,
                             const std::function<void(std::size_t)>& passed) {
    VCardImportResult result;
    // Holds the converted text, which the view below and the offsets of the cards refer to, so it
    // must live as long as the reading.
    std::string fromUtf16;
    const std::string_view text = utf16ToUtf8(original, fromUtf16) ? std::string_view(fromUtf16) : original;
    // Besides giving the clearer message, this makes sure whatWasFound finds a line to show.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        result.problem = "Die Datei ist leer; es wurde nichts importiert.";
        return result;
    }
    const VCardLabels labels = VCardLabels::FromSettings();
    const AddressFieldWidths widths = AddressFieldWidthsOf(addresses);
    const int nummer = addresses.FieldNumber("NUMMER");
    const int erfDatum = addresses.FieldNumber("ERFDATUM");
    FreeNumbers numbers(addresses);
    // The progress display begins with the first card, so a text without cards never opens one,
    // and End is called just when Begin was.
    bool begun = false;
    std::size_t cards = 0;
    ReadVCards(text, [&](VCardEntry& entry) {
        // Unreadable cards count too: the message that the file holds no vCard is meant for a text
        // in which no card was found at all.
        ++cards;
        // This callback returns nothing with which it could stop ReadVCards, so after a failed
        // write the remaining cards are passed over here.
        if (!result.complete)
            return;
        if (progress && !begun) {
            progress->Begin("vCards werden importiert!", static_cast<double>(text.size()));
            progress->Done(0);
            begun = true;
        }
        if (!entry.readable) {
            result.skipped.push_back({entry.number, entry.line, entry.fault});
        } else {
            for (const VCardLineProblem& problem : entry.problems)
                result.problems.push_back({entry.number, problem.line, problem.text});
            VCardCardAddress read = ReadCardAddress(entry.card, labels, widths);
            AddressRecord& record = read.address.record;
            // Cut before the memo is written, and reported as a problem of the card; the address
            // itself is still imported.
            if (read.address.note.size() > dbf::MemoTextLimit) {
                read.address.note.resize(dbf::MemoTextLimit);
                result.problems.push_back(
                    {entry.number, entry.line, "Notiz: l\xE4nger als 16 MB, nach 16 MB abgeschnitten"});
            }
            if (!read.address.note.empty()) {
                // The memo is written before the record because the record stores its block
                // number. If that fails, the import stops at this card without appending it.
                record.NotizBlock = addresses.WriteMemo(0, read.address.note);
                if (addresses.LastWriteStatus() != 0) {
                    result.complete = false;
                    result.error = addresses.LastWriteStatus();
                    result.stoppedAt = entry.number;
                    return;
                }
            }
            // The steps depend on each other: the buffer is cleared before StoreAddress fills it,
            // and NUMMER and a blank entry date go in afterwards, before Append writes the record.
            record.Nummer = numbers.Next();
            addresses.ClearBuffer();
            StoreAddress(record, addresses);
            addresses.SetFieldLong(nummer, record.Nummer);
            // ErfDatum still holds today's day number in this case, so the column is emptied after
            // StoreAddress.
            if (read.entryDateBlank && erfDatum > 0)
                addresses.SetFieldString(erfDatum, "");
            if (!addresses.Append()) {
                result.complete = false;
                result.error = addresses.LastWriteStatus();
                result.stoppedAt = entry.number;
                return;
            }
            // Counted after the append has succeeded, so both totals cover just addresses that are
            // in the table.
            ++result.appended;
            result.notedValues += read.notedValues;
        }
        // endOffset counts bytes of the text being read, the unit Begin was given with
        // text.size().
        if (progress)
            progress->Done(static_cast<double>(entry.endOffset));
        // Offsets fit the mapping just when the text was read as it was. After a conversion from
        // UTF-16 they count bytes of the converted copy and would give back the wrong pages.
        if (passed && text.data() == original.data())
            passed(entry.endOffset);
    });
    if (begun)
        progress->End();
    if (cards == 0)
        result.problem = "Die Datei enth\xE4lt keine vCard (keine Zeile BEGIN:VCARD; " + whatWasFound(text) +
                         "); es wurde nichts importiert.";
    return result;
}

} // namespace

std::string VCardImportReport(const VCardImportResult& result) {
    // A problem means no card was imported, so its message stands alone, without counts.
    if (!result.problem.empty())
        return result.problem;
    std::string text = "Import beendet!\r\n\r\n" + NumberText(result.appended) +
                       (result.appended == 1 ? " Adresse importiert." : " Adressen importiert.");
    if (!result.skipped.empty()) {
        // The literals are split after \xFC because the "b" that follows is itself a hex digit and
        // would become part of the escape.
        text += "\r\n" + NumberText(static_cast<std::int32_t>(result.skipped.size())) +
                (result.skipped.size() == 1 ? " vCard konnte nicht gelesen werden und wurde \xFC"
                                              "bersprungen:"
                                            : " vCards konnten nicht gelesen werden und wurden \xFC"
                                              "bersprungen:");
        // With 13 skipped cards, ten get a line each and the last line says "und 3 weitere".
        for (std::size_t i = 0; i < result.skipped.size() && i < ListedSkips; ++i) {
            const VCardSkipped& s = result.skipped[i];
            text += "\r\n  Karte " + NumberText(static_cast<std::int32_t>(s.card)) + " (ab Zeile " +
                    NumberText(static_cast<std::int32_t>(s.line)) + "): " + s.reason;
        }
        if (result.skipped.size() > ListedSkips)
            text +=
                "\r\n  und " + NumberText(static_cast<std::int32_t>(result.skipped.size() - ListedSkips)) + " weitere";
    }
    // These belong to cards that could be read, so their addresses are among those counted above
    // unless the write failed.
    if (!result.problems.empty()) {
        text += "\r\n" + NumberText(static_cast<std::int32_t>(result.problems.size())) +
                (result.problems.size() == 1 ? " Zeile wurde ausgelassen oder ausgebessert:"
                                             : " Zeilen wurden ausgelassen oder ausgebessert:");
        for (std::size_t i = 0; i < result.problems.size() && i < ListedSkips; ++i) {
            const VCardSkipped& s = result.problems[i];
            text += "\r\n  Karte " + NumberText(static_cast<std::int32_t>(s.card)) + ", Zeile " +
                    NumberText(static_cast<std::int32_t>(s.line)) + ": " + s.reason;
        }
        if (result.problems.size() > ListedSkips)
            text +=
                "\r\n  und " + NumberText(static_cast<std::int32_t>(result.problems.size() - ListedSkips)) + " weitere";
    }
    if (result.notedValues > 0)
        text += "\r\n" + NumberText(result.notedValues) +
                (result.notedValues == 1 ? " Angabe, die kein Feld fassen konnte, steht"
                                         : " Angaben, die kein Feld fassen konnte, stehen") +
                " vollst\xE4ndig in der Notiz ihrer Adresse.";
    // The counts above stay valid after a stop, and this line names the card whose memo or record
    // could not be written.
    if (!result.complete)
        text += "\r\nDer Import brach bei Karte " + NumberText(static_cast<std::int32_t>(result.stoppedAt)) +
                " ab: die Tabelle konnte nicht geschrieben werden (" + SystemErrorText(result.error) +
                "). Die Karten davor sind importiert.";
    return text;
}

} // namespace orvita
