/*
 * Checks, stores, deletes and words addresses on a table passed in by the caller, with presets and
 * the number counter in the settings file. The functions share the table's cursor and record
 * buffer, so the search that runs first decides which record the next store, update or delete
 * touches. ProposedAddressNumber reads the counter that SaveAddress moves on. SaveAddress repeats
 * the number test of CheckAddress, but not its tests for an empty name or a duplicate, so those
 * hold only when CheckAddress is called before it.
 */
#include "database/AddressSaving.h"

#include "database/AddressTable.h"
#include "engine/DbfTable.h"
#include "util/SettingsFile.h"

#include <algorithm>

namespace orvita {
namespace {

constexpr const char* AddressSection = "ADRESSVERWALTUNG";
constexpr std::size_t FieldNameBuffer = 15; // 14 characters

// Empty means not read yet, which a plain false could not tell from switched off.
std::optional<bool> checkOn;

// ASCII letters fold; umlauts compare as distinct ("M\xFCller" is not "M\xDCLLER").
bool equalFoldingAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // 'm' (109) becomes 'M' (77); bytes outside a-z pass unchanged, whatever the locale.
        auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; };
        if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

bool DuplicateCheckOn() {
    if (!checkOn)
        checkOn = SettingsFile::ReadInt(DuplicateCheckSection, "KONTROLLE", 0) == 1;
    return *checkOn;
}

// Changes only the kept value; the settings file is not written here.
void SetDuplicateCheckOn(bool on) { checkOn = on; }

void ForgetDuplicateCheckSetting() { checkOn.reset(); }

std::vector<std::string> ReadChosenFields(std::string_view section) {
    std::vector<std::string> names;
    // A missing, zero or negative count gives an empty list.
    const int count = SettingsFile::ReadInt(section, "FELDZAHL", 0);
    for (int i = 1; i <= count; ++i)
        names.push_back(SettingsFile::ReadIndexedString(section, "FELD", i, "", FieldNameBuffer));
    return names;
}

bool IsDuplicate(DbfTable& table, std::int32_t recordNo) {
    // Chosen names the table does not know are dropped, and the comparison runs on the remaining
    // ones.
    std::vector<int> fields;
    for (const std::string& name : ReadChosenFields(DuplicateCheckSection))
        if (const int n = table.FieldNumber(name); n > 0)
            fields.push_back(n);
    if (fields.empty())
        return false;
    if (!table.GoToRecord(recordNo))
        return false;
    // Copied before the walk, because First() and Next() move the cursor off the record being
    // compared.
    std::vector<std::string> kept;
    for (int n : fields)
        kept.push_back(table.FieldText(n));
    if (!table.First())
        return false;
    do {
        // In a do-while, continue still runs table.Next(), so the walk steps past the record
        // itself.
        if (table.RecordNo() == recordNo)
            continue;
        bool same = true;
        // Ends at the first field that differs. Two empty texts count as equal.
        for (std::size_t i = 0; i < fields.size() && same; ++i)
            same = equalFoldingAscii(table.FieldText(fields[i]), kept[i]);
        if (same)
            return true;
    } while (table.Next());
    return false;
}

const char* AddressCheckMessage(AddressCheck check) {
    switch (check) {
    case AddressCheck::Ok: return "";
    case AddressCheck::NumberExists: return "Adressnummer existiert bereits!";
    case AddressCheck::NameEmpty: return "Namensfeld darf nicht leer sein!";
    case AddressCheck::Duplicate: return "Adresse existiert bereits!";
    }
    return "";
}

AddressCheck CheckAddress(DbfTable& table, const AddressRecord& address, bool isNew, bool duplicateCheck) {
    if (isNew && table.FindNummer(address.Nummer, false))
        return AddressCheck::NumberExists;
    if (address.Name1.empty())
        return AddressCheck::NameEmpty;
    // A changed address is never compared with the others, even with the duplicate check on.
    if (!duplicateCheck || !isNew)
        return AddressCheck::Ok;
    // The probe: compared as stored, so the comparison sees the table's own
    // field widths and trimming.
    table.ClearBuffer();
    StoreAddress(address, table);
    if (!table.Append())
        return AddressCheck::Ok;
    const std::int32_t probe = table.RecordNo();
    const bool duplicate = IsDuplicate(table, probe);
    // IsDuplicate has moved the cursor, and Delete() works on the current record, so the probe
    // must be found again first.
    if (table.GoToRecord(probe))
        table.Delete();
    return duplicate ? AddressCheck::Duplicate : AddressCheck::Ok;
}

bool SaveAddress(DbfTable& table, AddressRecord& address, bool isNew, const std::string& shownCategory, int sortOrder) {
    if (!isNew) {
        if (!table.FindNummer(address.Nummer, false))
            return false;
        // FindNummer has put the cursor on the stored record, and Update() writes there;
        // address.RecordNo plays no part.
        StoreAddress(address, table);
        return table.Update() && table.Sync();
    }
    if (table.FindNummer(address.Nummer, false))
        return false;
    // Without this, values left in the buffer by an earlier record could get into the new one.
    table.ClearBuffer();
    StoreAddress(address, table);
    if (!table.Append() || !table.Sync())
        return false;
    // From here on address holds what the table kept, so presets and counter follow the stored
    // values.
    address = LoadAddress(table);
    SettingsFile::WriteString(AddressSection, "KATEGORIE", shownCategory);
    SettingsFile::WriteString(AddressSection, "ANREDE", address.Anrede);
    SettingsFile::WriteInt(AddressSection, "PRIVAT", address.Privat);
    SettingsFile::WriteString(AddressSection, "LAND", address.Land);
    // After number 999999 the counter stands at 1000000, which FreeAddressNumberFrom answers by
    // searching again from 1.
    SettingsFile::WriteLong("NUMMERNKREISE", "ADRESSNUMMER", address.Nummer + 1);
    if (table.RecordCount() == 2) {
        // Taken before Close(), so that the cursor can be put back on the new address after
        // reopening.
        const std::int32_t record = address.RecordNo;
        table.Close();
        table.Open();
        table.SetOrder(sortOrder);
        table.GoToRecord(record);
    }
    return true;
}

std::optional<std::int32_t> FreeAddressNumberFrom(DbfTable& table, std::int32_t start, std::int32_t maximum) {
    // A start of maximum + 1 means nothing is left above: the first search is skipped and the
    // second covers 1 to maximum.
    start = std::clamp<std::int32_t>(start, 1, maximum + 1);
    if (start <= maximum)
        if (const std::int32_t free = table.NextFreeNummer(start); free <= maximum)
            return free;
    // With maximum 5, start 3 and 3 to 5 taken, the first search gives 6 and fails; this one gives
    // 1 and succeeds. If 1 and 2 are taken as well it gives 6, which is not below 3, so there is
    // no free number.
    if (start > 1)
        if (const std::int32_t free = table.NextFreeNummer(1); free < start)
            return free;
    return std::nullopt;
}

std::optional<std::int32_t> ProposedAddressNumber(DbfTable& table) {
    // Only read here: the same number is offered again until an address is saved or the table
    // changes.
    const std::int32_t counter = std::max<std::int32_t>(SettingsFile::ReadLong("NUMMERNKREISE", "ADRESSNUMMER", 1), 1);
    return FreeAddressNumberFrom(table, counter);
}

bool DeleteAddressNumber(DbfTable& table, std::int32_t number) {
    // Delete() runs only after a hit; otherwise it would act on whatever record the cursor stands
    // on.
    return table.FindNummer(number, false) && table.Delete();
}

std::string PostalAddressText(const AddressRecord& address) {
    std::string text;
    const auto line = [&text](const std::string& part) {
        if (!part.empty())
            text += part + "\r\n";
    };
    const auto joined = [](const std::string& a, const std::string& b) {
        return a.empty() ? b : b.empty() ? a : a + " " + b;
    };
    line(address.Anrede);
    // Any value of Privat other than Business takes the private layout, so Name2 "Anna" and Name1
    // "Berg" give "Anna Berg".
    if (address.IsBusiness()) {
        line(address.Name1);
        line(address.Name2);
    } else {
        line(joined(address.Name2, address.Name1));
    }
    line(address.Name3);
    line(!address.Strasse.empty()    ? address.Strasse
         : !address.Postfach.empty() ? "Postfach " + address.Postfach
                                     : std::string());
    line(joined(address.Plz, address.Ort));
    if (address.Land != "D")
        line(address.Land);
    return text;
}

std::optional<std::string> ClipboardText(DbfTable& table, std::int32_t number) {
    // -1 stands for the key not being there: no stored count is negative.
    const bool chosen = SettingsFile::ReadInt(ClipboardSection, "FELDZAHL", -1) >= 0;
    const std::vector<std::string> names = ReadChosenFields(ClipboardSection);
    if (!table.FindNummer(number, false))
        return std::nullopt;
    if (!chosen)
        return PostalAddressText(LoadAddress(table));
    std::string text;
    for (const std::string& name : names) {
        const int n = table.FieldNumber(name);
        // A chosen field the table lacks still gives an empty line, so the following lines keep
        // their places.
        if (n > 0)
            text += table.FieldDisplayText(n);
        text += "\r\n";
    }
    return text;
}

} // namespace orvita
