#include "exchange/core/VCardExport.h"

#include "database/AddressFields.h"
#include "database/AddressTable.h"
#include "database/Categories.h"
#include "database/StreamedUids.h"
#include "engine/DbfTable.h"
#include "exchange/core/VCardOriginals.h"
#include "exchange/core/VCardText.h"
#include "platform/Charset.h"
#include "platform/Clock.h"
#include "platform/OutputFile.h"
#include "util/NumberText.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <span>
#include <vector>

namespace orvita {

namespace {

// The card is written from the address's texts in UTF-8 (CardTextsOf).
std::string text(const std::string& utf8) { return EscapeText(utf8); }

// A list component: its items escaped and joined by commas, trailing empty ones left out.
std::string listOf(std::vector<std::string> items) {
    // Leading empty items stay, because the import reads by position: an empty ANREDE with the
    // prefix Dr. gives ",Dr.", and Dr. remains the second item.
    while (!items.empty() && items.back().empty())
        items.pop_back();
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + text(items[i]);
    return out;
}

bool looksLikeMail(const std::string& value) {
    const std::size_t at = value.find('@');
    return at != std::string::npos && at > 0 && at + 1 < value.size() && value.find(' ') == std::string::npos;
}

// DD.MM.YYYY exactly, a real day: only then does the free field become BDAY
// (other texts could not come back as they were).
bool birthday(const std::string& value, CalendarDate& date) {
    if (value.size() != 10 || value[2] != '.' || value[5] != '.')
        return false;
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (value[i] < '0' || value[i] > '9')
            return false;
    date = MakeDate(TextNumber(value.substr(0, 2)), TextNumber(value.substr(3, 2)), TextNumber(value.substr(6, 4)));
    return date.Month >= 1 && date.Month <= 12 && date.Day >= 1 && date.Day <= DaysInMonth(date) && date.Year > 0;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + NumberText(n); }

// Collects the lines of one card and knows the version, which decides how types are spelled. How a
// line ends is left to AppendContentLine.
class CardWriter {
public:
    CardWriter(VCardVersion version) : v4_(version == VCardVersion::V4) {}

    void Line(const std::string& line) { AppendContentLine(out_, line); }
    // A type as the version spells it: "work" in 4.0, "WORK" in 3.0.
    std::string Type(const char* type) const {
        std::string t = type;
        if (!v4_)
            for (char& c : t)
                c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return ";TYPE=" + t;
    }
    bool V4() const { return v4_; }
    std::string Take() { return std::move(out_); }

private:
    bool v4_;
    std::string out_;
};

const char* const phoneNames[4] = {"TEL1", "TEL2", "TEL3", "TEL4"};
const char* const freeNames[3] = {"FREI1", "FREI2", "FREI3"};

// N, FN and ORG from the name lines by their roles; a contact line that N cannot take keeps its own property.
void writeNames(CardWriter& card, const AddressRecord& r, const VCardLabels& labels, bool business) {
    const std::string* names[3] = {&r.Name1, &r.Name2, &r.Name3};
    const auto roles = labels.NameRoles(business);
    std::string family, given, org, contact;
    std::vector<std::string> additional, units, prefixes = {r.Anrede};
    std::vector<int> unplaced;
    for (int i = 0; i < 3; ++i) {
        const std::string& value = *names[i];
        switch (roles[static_cast<std::size_t>(i)]) {
        case NameRole::Family: family = value; break;
        case NameRole::Given: given = value; break;
        case NameRole::Additional:
        case NameRole::Other: additional.push_back(value); break;
        case NameRole::Prefix: prefixes.push_back(value); break;
        case NameRole::Org: org = value; break;
        case NameRole::OrgUnit: units.push_back(value); break;
        case NameRole::Contact: contact = value; break;
        }
    }
    bool hasNameFields = false;
    for (NameRole role : roles)
        hasNameFields |= role == NameRole::Family || role == NameRole::Given;
    if (!contact.empty()) {
        if (hasNameFields) {
            // N is taken by the name fields; the contact keeps its own line.
            for (int i = 0; i < 3; ++i)
                if (roles[static_cast<std::size_t>(i)] == NameRole::Contact)
                    unplaced.push_back(i);
        } else {
            const std::size_t blank = contact.rfind(' ');
            family = blank == std::string::npos ? contact : contact.substr(blank + 1);
            given = blank == std::string::npos ? std::string() : contact.substr(0, blank);
        }
    }
    // FN names the person where there is one; a card for a company alone is named by it.
    std::string fn = given.empty() || family.empty() ? given + family : given + " " + family;
    if (fn.empty() && !contact.empty() && hasNameFields)
        fn = contact;
    if (fn.empty())
        fn = !org.empty() ? org : r.Name1;
    card.Line("FN:" + text(fn));
    card.Line("N:" + text(family) + ";" + text(given) + ";" + listOf(additional) + ";" + listOf(prefixes) + ";");
    units.insert(units.begin(), org);
    while (!units.empty() && units.back().empty())
        units.pop_back();
    if (!units.empty()) {
        std::string value;
        for (std::size_t i = 0; i < units.size(); ++i)
            value += (i ? ";" : "") + text(units[i]);
        card.Line("ORG:" + value);
    }
    for (int i : unplaced)
        card.Line("X-ORVITA-NAME" + NumberText(i + 1) + ":" + text(*names[i]));
}

void writePostalAddress(CardWriter& card, const AddressRecord& r, bool business) {
    if (!(r.Postfach + r.Strasse + r.Plz + r.Ort + r.Land).empty())
        card.Line("ADR" + card.Type(business ? "work" : "home") + ":" + text(r.Postfach) + ";;" + text(r.Strasse) +
                  ";" + text(r.Ort) + ";;" + text(r.Plz) + ";" + text(r.Land));
}

// Which field each TEL, EMAIL, URL and BDAY came from, in their order:
// one property of its own, as some programs drop a TEL with a parameter they do not know.
class PlacedFields {
public:
    void Add(const char* field) { names_ += (names_.empty() ? "" : ",") + std::string(field); }
    void Write(CardWriter& card) const {
        if (!names_.empty())
            card.Line("X-ORVITA-FIELDS:" + names_);
    }

private:
    std::string names_;
};

void writePhones(CardWriter& card, const AddressRecord& r, const VCardLabels& labels, bool business,
                 PlacedFields& placed) {
    const std::string* phones[4] = {&r.Tel1, &r.Tel2, &r.Tel3, &r.Tel4};
    for (int i = 0; i < 4; ++i) {
        const std::string& value = *phones[i];
        if (value.empty())
            continue;
        const PhoneKind kind = labels.PhoneKindOf(business, i);
        placed.Add(phoneNames[i]);
        if (looksLikeMail(value)) {
            card.Line("EMAIL:" + text(value));
            continue;
        }
        // A label that says only "phone" is the phone of the partner kind. A fax
        // stays "fax" alone: address books take a second type for a voice line.
        std::string type;
        switch (kind) {
        case PhoneKind::Home: type = card.Type("home"); break;
        case PhoneKind::Work: type = card.Type("work"); break;
        case PhoneKind::Cell: type = card.Type("cell"); break;
        case PhoneKind::Fax: type = card.Type("fax"); break;
        default: type = card.Type(business ? "work" : "home"); break;
        }
        // A number written as "tel:…" stays a text, not a URI.
        const bool looksLikeUri = value.size() >= 4 && (value[0] | 0x20) == 't' && (value[1] | 0x20) == 'e' &&
                                  (value[2] | 0x20) == 'l' && value[3] == ':';
        card.Line("TEL" + type + (looksLikeUri ? ";VALUE=text" : "") + ":" + text(value));
    }
}

// The free fields: a birthday, a mail or web address as such, anything else as the program's own property.
void writeFreeFields(CardWriter& card, const AddressRecord& r, const VCardLabels& labels, PlacedFields& placed) {
    const std::string* frees[3] = {&r.Frei1, &r.Frei2, &r.Frei3};
    for (int i = 0; i < 3; ++i) {
        const std::string& value = *frees[i];
        if (value.empty())
            continue;
        const FreeKind kind = labels.FreeKindOf(i);
        CalendarDate date;
        if (kind == FreeKind::Birthday && birthday(value, date)) {
            std::string year = NumberText(date.Year);
            year.insert(0, 4 - std::min<std::size_t>(4, year.size()), '0');
            const std::string sep = card.V4() ? "" : "-";
            placed.Add(freeNames[i]);
            card.Line("BDAY:" + year + sep + twoDigits(date.Month) + sep + twoDigits(date.Day));
        } else if (looksLikeMail(value)) {
            placed.Add(freeNames[i]);
            card.Line("EMAIL:" + text(value));
        } else if (kind == FreeKind::Url) {
            placed.Add(freeNames[i]);
            card.Line("URL:" + text(value));
        } else {
            card.Line(std::string("X-ORVITA-") + freeNames[i] + ":" + text(value));
        }
    }
}

// Category, note and the fields vCard has no property for.
void writeCategoryNoteAndOwnFields(CardWriter& card, const VCardAddress& address) {
    const AddressRecord& r = address.record;
    // "[ALLE]" is the list's "no filter", never a category the user chose.
    if (!r.Kategorie.empty() && r.Kategorie != AllCategoriesEntry)
        card.Line("CATEGORIES:" + text(r.Kategorie));
    if (!address.note.empty())
        card.Line("NOTE:" + text(address.note));
    if (!r.Info.empty())
        card.Line("X-ORVITA-INFO:" + text(r.Info));
    if (!r.Bank.empty())
        card.Line("X-ORVITA-BANK:" + text(r.Bank));
    if (!r.Blz.empty())
        card.Line("X-ORVITA-BLZ:" + text(r.Blz));
    if (!r.Kto.empty())
        card.Line("X-ORVITA-KTO:" + text(r.Kto));
    card.Line("X-ORVITA-PRIVAT:" + NumberText(r.Privat));
    card.Line("X-ORVITA-ERFDATUM:" + text(address.entryDate));
}

} // namespace

std::string WriteVCard(const VCardAddress& stored, const VCardLabels& labels, VCardVersion version,
                       const std::string& uid, const std::string& rev, const AddressFieldWidths& widths) {
    // The texts in UTF-8, each field's kept original where it still applies.
    CardTexts texts = CardTextsOf(stored, widths);
    VCardAddress address = stored;
    for (const AddressField& f : AddressFields())
        if (f.text)
            address.record.*(f.text) = std::move(texts.fields[static_cast<std::size_t>(f.number)]);
    address.note = std::move(texts.note);
    const AddressRecord& r = address.record;
    const bool business = r.IsBusiness();
    CardWriter card(version);
    card.Line("BEGIN:VCARD");
    card.Line(card.V4() ? "VERSION:4.0" : "VERSION:3.0");
    card.Line("UID:" + uid);
    writeNames(card, r, labels, business);
    writePostalAddress(card, r, business);
    PlacedFields placed;
    writePhones(card, r, labels, business, placed);
    writeFreeFields(card, r, labels, placed);
    placed.Write(card);
    writeCategoryNoteAndOwnFields(card, address);
    card.Line("REV:" + rev);
    card.Line("END:VCARD");
    return card.Take();
}

std::string RevisionStamp(VCardVersion version) {
    const ClockReading now = CurrentClock().Read();
    std::tm local{};
    local.tm_year = now.year - 1900;
    local.tm_mon = now.month - 1;
    local.tm_mday = now.day;
    local.tm_hour = now.hour;
    local.tm_min = now.minute;
    local.tm_sec = now.second;
    local.tm_isdst = -1;
    const std::time_t moment = std::mktime(&local);
    std::tm utc{};
    gmtime_r(&moment, &utc);
    char out[32];
    std::strftime(out, sizeof out, version == VCardVersion::V4 ? "%Y%m%dT%H%M%SZ" : "%Y-%m-%dT%H:%M:%SZ", &utc);
    return out;
}

VCardExportResult ExportVCards(DbfTable& addresses, const std::string& path, const VCardExportOptions& options,
                               PassProgress* progress) {
    VCardExportResult result;
    std::error_code ignored;
    const std::string directory = std::filesystem::weakly_canonical(
                                      std::filesystem::absolute(addresses.FileName(), ignored).parent_path(), ignored)
                                      .string();
    const VCardLabels labels = VCardLabels::FromSettings();
    const std::string rev = RevisionStamp(options.version);
    // The bar's first half is the pass over the table that pairs the
    // records with their UIDs, the second the cards.
    const std::int32_t count = addresses.RecordCount();
    if (progress) {
        progress->Begin("vCards werden geschrieben!", 2.0 * count);
        progress->Done(0);
    }
    std::int32_t paired = 0;
    StreamedUids uids =
        StreamedUids::Reconciled(directory, UidTable::Addresses, [&](const StreamedUids::KeyEach& each) {
            EachAddressKey(addresses, [&](const RecordKey& key) {
                each(key);
                if (progress && paired < count && ++paired % 1024 == 0)
                    progress->Done(paired);
            });
        });
    if (progress)
        progress->Done(count);
    const int erfDatum = addresses.FieldNumber("ERFDATUM");
    const AddressFieldWidths widths = AddressFieldWidthsOf(addresses);
    // The cards go out as they are written, a batch at a time: memory stays
    // the same whatever the number of addresses. The file is replaced only
    // when whole (OutputFile), so a failed write leaves the old one.
    constexpr std::size_t BatchBytes = 256 * 1024;
    OutputFile file(path);
    int error = file.Open();
    std::string out;
    const auto flush = [&] {
        if (error == 0 && !out.empty())
            error = file.Write(std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
        out.clear();
    };
    std::int32_t at = 0;
    for (bool live = error == 0 && addresses.First(); live; live = addresses.Next()) {
        if (progress)
            progress->Done(count + ++at);
        if (options.onlyMarked && !addresses.IsMarked())
            continue;
        VCardAddress address;
        address.record = LoadAddress(addresses);
        if (address.record.NotizBlock > 0)
            address.note = addresses.ReadMemo(address.record.NotizBlock);
        if (erfDatum > 0)
            address.entryDate = addresses.FieldText(erfDatum);
        out += WriteVCard(address, labels, options.version, uids.Uid(address.record.RecordNo), rev, widths);
        ++result.written;
        if (out.size() >= BatchBytes) {
            flush();
            if (error != 0)
                break;
        }
    }
    flush();
    if (error == 0)
        error = file.Commit();
    result.error = error;
    result.ok = error == 0;
    if (progress)
        progress->End();
    return result;
}

} // namespace orvita
