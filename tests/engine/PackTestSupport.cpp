/*
 * Fills tables through the engine and reads them back as plain strings, so that tests can compare
 * whole tables with one equality check. AppendRecords writes to a table the caller has opened,
 * while Snapshot opens its own on the same base name, so a test normally closes its table first.
 * LiveRecords then reduces a snapshot to what packing must preserve. The two field lists are
 * parallel: entry i of one belongs to entry i of the other, and both must change together.
 */
#include "tests/engine/PackTestSupport.h"

#include <algorithm>
#include <filesystem>

namespace orvita::packtest {

const std::vector<std::string>& AddressNames() {
    static const std::vector<std::string> names{
        "NUMMER",   "KATEGORIE", "PRIVAT", "ERFDATUM", "ANREDE", "NAME1", "NAME2", "NAME3", "STRASSE",
        "POSTFACH", "PLZ",       "ORT",    "LAND",     "TEL1",   "TEL2",  "TEL3",  "TEL4",  "INFO",
        "BANK",     "BLZ",       "KTO",    "FREI1",    "FREI2",  "FREI3", "NOTIZ", "TAG"};
    return names;
}

const std::vector<std::string>& AddressCodes() {
    static const std::vector<std::string> codes{"N",   "A40", "S",   "D",   "A40", "A40", "A40", "A40", "A40",
                                                "A40", "A10", "A40", "A40", "A40", "A40", "A40", "A40", "A255",
                                                "A80", "A40", "A40", "A40", "A40", "A40", "M",   "S"};
    return codes;
}

void AppendRecords(DbfTable& table, const std::vector<RecordSpec>& records) {
    // Not above 0 when the table has no NOTIZ field; memo texts are then ignored, which lets the
    // same function fill tables without a memo file.
    const int notiz = table.FieldNumber("NOTIZ");
    for (const RecordSpec& wanted : records) {
        // Without this, fields left blank in this record would keep the values of the one before.
        table.ClearBuffer();
        for (std::size_t i = 0; i < wanted.values.size(); ++i)
            if (!wanted.values[i].empty())
                table.SetFieldText(static_cast<int>(i) + 1, wanted.values[i]);
        if (notiz > 0 && !wanted.memo.empty())
            table.SetFieldMemo(notiz, table.WriteMemo(0, wanted.memo));
        // The memo goes first because the record must already contain its block number when it is
        // appended.
        table.Append();
        if (wanted.deleted)
            table.Delete();
    }
}

// Goes by record number, so deleted records are included and the rows stand in file order. A table
// that does not open gives a single marker row instead of an empty list, so it cannot be mistaken
// for an empty table.
std::vector<std::string> Snapshot(const std::string& baseName) {
    std::vector<std::string> rows;
    DbfTable table(baseName);
    if (!table.IsUsable() || !table.Open())
        return {"<table does not open>"};
    for (std::int32_t i = 1; i <= table.RecordCount(); ++i) {
        table.GoToRecord(i);
        std::string row = table.IsDeleted() ? "*" : " ";
        for (int n = 1; n <= table.FieldCount(); ++n) {
            row += '|';
            row += table.FieldType(n) == "M" ? table.ReadMemo(table.FieldMemoBlock(n)) : table.FieldText(n);
        }
        rows.push_back(row);
    }
    table.Close();
    return rows;
}

std::vector<std::string> LiveRecords(const std::vector<std::string>& snapshot) {
    std::vector<std::string> live;
    for (const std::string& row : snapshot)
        if (!row.empty() && row[0] != '*')
            live.push_back(row.substr(1));
    return live;
}

std::vector<std::string> DirectoryListing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, and the tests compare against fixed lists.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace orvita::packtest
