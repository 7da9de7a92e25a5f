/*
 * Appends one address per live record of a foreign table to the address table. DefaultMappings
 * lists the target fields, AssignSource gives them source fields, and ImportAddresses follows that
 * list for each record: it converts the values, writes the memo, draws a number from FreeNumbers
 * and appends. Faulty values are counted instead of stopping the pass, while a failed write ends
 * it. ImportReport turns the counters of the result into the text for the user.
 */
#include "exchange/core/AddressImport.h"

#include "database/AddressFields.h"
#include "database/AddressTable.h"
#include "engine/DbfTable.h"
#include "engine/EngineErrors.h"
#include "platform/Charset.h"
#include "util/NumberText.h"
#include "util/Texts.h"

#include <algorithm>
#include <climits>

namespace orvita {

namespace {
constexpr std::size_t TargetColumn = 30;
constexpr std::size_t NameLimit = 40;
constexpr std::int64_t Window = 65536;

// PRIVAT from a source value: 1/0 for logical letters and numbers; false when it is neither.
bool logicalValue(const std::string& text, std::int16_t& value) {
    // value is left as the caller set it, and the result true keeps the blank from being counted
    // as faulty.
    if (text.empty() || text == "?")
        return true; // no value: the default
    if (text.size() == 1) {
        const char c = UpperAscii(text)[0];
        if (c == 'T' || c == 'Y' || c == 'J') {
            value = 1;
            return true;
        }
        if (c == 'F' || c == 'N') {
            value = 0;
            return true;
        }
    }
    // A single digit arrives here too. 12.5 is refused because of the point, and 40000 passes but
    // is clamped to 32767 below.
    const bool number =
        std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
    if (!number || text == "-")
        return false;
    value = static_cast<std::int16_t>(std::clamp<std::int32_t>(TextNumber(text), -32768, 32767));
    return true;
}

// ERFDATUM from a source value: YYYYMMDD (a D field), DD.MM.YYYY or YYYY-MM-DD; false when it is no real day.
bool dateValue(const std::string& text, DayNumber& day) {
    int d = 0, m = 0, y = 0;
    // Gives -1 for a non-digit or a position past the end; such a part later fails the tests for
    // values below 1.
    const auto digits = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i)
            if (i >= text.size() || text[i] < '0' || text[i] > '9')
                return -1;
        return static_cast<int>(TextNumber(text.substr(from, count)));
    };
    // A blank after the eight digits ends the date, so "20240315 1200" gives 15 March 2024.
    if (text.size() >= 8 && digits(0, 8) >= 0 && (text.size() == 8 || text[8] == ' ')) {
        y = digits(0, 4), m = digits(4, 2), d = digits(6, 2);
    } else if (text.size() == 10 && text[2] == '.' && text[5] == '.') {
        d = digits(0, 2), m = digits(3, 2), y = digits(6, 4);
    } else if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    } else {
        return false;
    }
    // The month has to be in range before DaysInMonth is asked. 30.02.2023 passes here and is
    // refused below, as February 2023 has 28 days.
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    const CalendarDate date = MakeDate(d, m, y);
    if (d > DaysInMonth(date))
        return false;
    day = DateToDayNumber(d, m, y);
    return true;
}

// A memo's line breaks as the notes window keeps them: CR LF.
std::string noteLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR, LF and the pair CR LF each make one break; the pair is taken in one step so that it
        // does not become two. LF CR gives two.
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}
} // namespace

std::vector<ImportMapping> DefaultMappings(const DbfTable& addresses) {
    std::vector<ImportMapping> mappings;
    // Starts at 2 because field 1 is the address number, which the import takes from FreeNumbers.
    for (int n = 2; n <= FieldNotiz && n <= addresses.FieldCount(); ++n)
        mappings.push_back({"", addresses.FieldName(n).substr(0, NameLimit), 0, n});
    return mappings;
}

std::string MappingLine(const ImportMapping& mapping) {
    std::string line = mapping.targetName;
    if (line.size() < TargetColumn)
        line.append(TargetColumn - line.size(), ' ');
    return line + mapping.sourceName;
}

bool AssignSource(ImportMapping& mapping, const ImportSource& source, const std::string& sourceName) {
    const int field = source.FieldNumber(sourceName);
    // A name that is not found leaves the mapping as it was; otherwise the source's own spelling
    // is stored.
    if (field == 0)
        return false;
    mapping.sourceName = source.FieldAt(field).name.substr(0, NameLimit);
    mapping.sourceField = field;
    return true;
}

std::unique_ptr<ImportSource> OpenImportSource(const std::string& path) {
    std::string fault;
    std::unique_ptr<ImportSource> source = ImportSource::Open(path, fault);
    if (!source) {
        ReportEngineMessage(fault + (fault.ends_with('.') ? "" : ".") + "\r\nDie Tabelle wird nicht importiert.",
                            WarningCaption);
        return nullptr;
    }
    return source;
}

void FreeNumbers::loadWindow() {
    used_.assign(static_cast<std::size_t>(Window), false);
    // Numbers handed out so far all lie below this window, so without a live
    // number at or above it in the last pass the window is free as it is.
    if (passed_ && highestAbove_ < low_)
        return;
    passed_ = true;
    highestAbove_ = 0;
    // Numbers below the window are ignored, as next_ is already past them. With the window
    // 1..65536, a live number 70000 goes into highestAbove_, so the next window, which starts at
    // 65537, needs a pass again.
    addresses_.ForEachLiveRecord([this] {
        const std::int64_t number = addresses_.FieldLong(1);
        if (number >= low_ && number < low_ + Window)
            used_[static_cast<std::size_t>(number - low_)] = true;
        else if (number >= low_ + Window)
            highestAbove_ = std::max(highestAbove_, number);
    });
}

std::int32_t FreeNumbers::Next() {
    for (;;) {
        if (used_.empty())
            loadWindow();
        // With 1, 2 and 4 in use the calls give 3, 5, 6. next_ is 64 bits wide, so it can step
        // past INT32_MAX and end the loop.
        for (; next_ < low_ + Window && next_ <= INT32_MAX; ++next_)
            if (!used_[static_cast<std::size_t>(next_ - low_)]) {
                used_[static_cast<std::size_t>(next_ - low_)] = true;
                return static_cast<std::int32_t>(next_++);
            }
        if (next_ > INT32_MAX)
            return INT32_MAX;
        // Every number handed out so far lies below the next window, so the
        // walk sees the table as it is now.
        low_ += Window;
        used_.clear();
    }
}

ImportResult ImportAddresses(DbfTable& addresses, ImportSource& source, const std::vector<ImportMapping>& mappings,
                             bool toAnsi, PassProgress* progress) {
    ImportResult result;
    const SourceCodePage codePage = toAnsi ? Dos850CodePage() : source.Code();
    result.codePage = codePage.name + (toAnsi ? " (Option ASCII)" : source.Code().mark ? " (laut Tabelle)" : "");
    if (progress) {
        progress->Begin("Adressen werden importiert!", source.RecordCount());
        progress->Done(0);
    }
    // Tested before the first append, so a refusal leaves the address table as it was; End is
    // needed here because Begin has already run.
    for (const ImportMapping& mapping : mappings)
        if (mapping.sourceField >= 1 && mapping.sourceField <= source.FieldCount() &&
            source.FieldAt(mapping.sourceField).type == 'M' && !source.CanReadMemos()) {
            result.refused = true;
            result.sourceFault = source.Fault();
            if (progress)
                progress->End();
            return result;
        }
    const int nummer = addresses.FieldNumber("NUMMER");
    const int erfDatum = addresses.FieldNumber("ERFDATUM");
    FreeNumbers numbers(addresses);
    std::int32_t at = 0;
    for (bool live = source.First(); live; live = source.Next()) {
        AddressRecord r;
        // Stays when ERFDATUM has no source field; dateBlank overrules it below.
        r.ErfDatum = Today();
        bool dateBlank = false;
        std::string note;
        for (const ImportMapping& mapping : mappings) {
            if (mapping.sourceField < 1)
                continue;
            const std::string text = SourceTextToWin1252(source.FieldText(mapping.sourceField), codePage);
            const AddressField* field = AddressFieldByNumber(mapping.targetField);
            if (!field)
                continue;
            switch (field->kind) {
            case AddressFieldKind::Text: r.*(field->text) = text; break;
            case AddressFieldKind::Small:
                if (field->number == FieldPrivat && !logicalValue(text, r.Privat))
                    ++result.notLogical;
                break;
            case AddressFieldKind::Date:
                // An empty source date blanks the field without being counted; an unreadable one
                // blanks it and counts.
                dateBlank = text.empty();
                if (!dateBlank && !dateValue(text, r.ErfDatum)) {
                    dateBlank = true;
                    ++result.notDates;
                }
                break;
            case AddressFieldKind::Memo: note = noteLines(text); break;
            case AddressFieldKind::Number: break;
            }
        }
        if (!note.empty()) {
            // The memo goes first because the record stores its block number. If it fails, the
            // pass stops before a number is drawn or a record appended.
            r.NotizBlock = addresses.WriteMemo(0, note);
            if (addresses.LastWriteStatus() != 0) {
                result.complete = false;
                result.error = addresses.LastWriteStatus();
                break;
            }
        }
        r.Nummer = numbers.Next();
        // The record buffer is shared by successive appends; clearing it keeps values of the
        // previous address out of fields that StoreAddress may not set.
        addresses.ClearBuffer();
        StoreAddress(r, addresses);
        addresses.SetFieldLong(nummer, r.Nummer);
        // Has to follow StoreAddress, since r.ErfDatum still holds today's date here.
        if (dateBlank && erfDatum > 0)
            addresses.SetFieldString(erfDatum, "");
        if (!addresses.Append()) {
            result.complete = false;
            result.error = addresses.LastWriteStatus();
            break;
        }
        ++result.appended;
        // The source's record number, not the count of appended addresses, matches the RecordCount
        // given to Begin; deleted records passed over still move the display on.
        at = source.RecordNo();
        if (progress)
            progress->Done(at);
    }
    // A source that breaks off ends the loop like a normal end and leaves complete true, so this
    // text is what tells of it.
    result.sourceFault = source.Fault();
    if (progress)
        progress->End();
    return result;
}

std::string ImportReport(const ImportResult& result) {
    if (result.refused)
        return result.sourceFault + "\r\nEs wurde nichts importiert.";
    std::string text = "Import beendet!\r\n\r\n" + NumberText(result.appended) +
                       (result.appended == 1 ? " Adresse importiert." : " Adressen importiert.") +
                       "\r\nZeichensatz der Quelltabelle: " + result.codePage;
    if (result.notDates > 0)
        text += "\r\n" + NumberText(result.notDates) +
                (result.notDates == 1 ? " Wert f\xFCr ERFDATUM war kein Datum und blieb leer."
                                      : " Werte f\xFCr ERFDATUM waren kein Datum und blieben leer.");
    if (result.notLogical > 0)
        text += "\r\n" + NumberText(result.notLogical) +
                (result.notLogical == 1 ? " Wert f\xFCr PRIVAT war weder logisch noch eine Zahl; er blieb 0."
                                        : " Werte f\xFCr PRIVAT waren weder logisch noch eine Zahl; sie blieben 0.");
    if (!result.sourceFault.empty())
        text += "\r\n" + result.sourceFault;
    return text;
}

} // namespace orvita
