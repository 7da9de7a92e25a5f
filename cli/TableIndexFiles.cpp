/*
 * Finds the index file of each table field that has one, then walks such a file entry by entry and
 * compares it with the table's record count. A fault ends the walk at once and suppresses the
 * notes, since the counts are then incomplete.
 */
#include "cli/TableIndexFiles.h"

#include "cli/CliOutput.h"
#include "engine/DbfIndex.h"
#include "engine/FileCommit.h"
#include "engine/NdxKey.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"

namespace orvita::cli {

namespace {
// The umlauts are octal escapes because a hex escape would swallow the following "c" or "f" as
// further digits.
constexpr const char* RebuiltNote = "veraltet, wird beim n\344chsten \326ffnen neu aufgebaut";

// Equal keys count as ordered. Numeric keys shorter than eight bytes also pass, without being
// decoded. Character keys are compared over the shorter length only.
bool keysInOrder(const DbfIndex& ndx, const std::string& previous, const std::string& current) {
    const auto* a = reinterpret_cast<const unsigned char*>(previous.data());
    const auto* b = reinterpret_cast<const unsigned char*>(current.data());
    if (ndx.IsNumeric())
        return previous.size() < 8 || current.size() < 8 ||
               ndx::CompareNumbers(ndx::DecodeNumber(a), ndx::DecodeNumber(b)) <= 0;
    const int length = static_cast<int>(std::min(previous.size(), current.size()));
    return ndx::CompareCharacterKeys(a, b, length) <= 0;
}
} // namespace

std::vector<FieldIndexFile> ExistingFieldIndexes(const DbfTable& table) {
    std::vector<FieldIndexFile> found;
    for (int n = 1; n <= table.FieldCount(); ++n) {
        // A field name that is no plain file name names no index beside the
        // table, and nothing elsewhere is read for it.
        const std::string base = table.IndexFilePath(table.FieldName(n));
        if (base.empty())
            continue;
        const std::string path = FindNameIgnoringCase(base + ".NDX");
        if (!path.empty())
            found.push_back({n, path});
    }
    return found;
}

IndexFindings CheckFieldIndex(const FieldIndexFile& index, std::int32_t recordCount) {
    IndexFindings findings;
    const std::string base = index.path.substr(0, index.path.size() - 4);
    DbfIndex ndx;
    // A file found as "NAME1.ndx" differs from base + ".NDX" and is reported without an attempt to
    // open it.
    if (base + ".NDX" != index.path || !ndx.Open(base)) {
        findings.faults.push_back(index.path + Utf8(": ung\xFCltige Indexdatei"));
        return findings;
    }
    // Record numbers start at 1, so three records need four slots and slot 0 stays unused.
    std::vector<bool> seen(static_cast<std::size_t>(recordCount) + 1, false);
    std::int64_t entries = 0;
    std::int64_t present = 0;
    std::int64_t beyond = 0;
    std::string previousKey;
    // The walk is bounded by the file's size, so a page loop ends too: it
    // shows as a record entered twice.
    for (std::int32_t record = ndx.IndexSkip(-3); !ndx.AtEnd(); record = ndx.IndexSkip(-1)) {
        // The first entry has no predecessor to compare with. The count is already raised when the
        // message is built, so it names the later key of the pair, counted from 1.
        if (entries++ > 0 && !keysInOrder(ndx, previousKey, ndx.CurrentKey())) {
            findings.faults.push_back(index.path + Utf8(": Schl\xFCssel nicht in Reihenfolge (Eintrag ") +
                                      std::to_string(entries) + ")");
            break;
        }
        previousKey = ndx.CurrentKey();
        // This test must come before seen is indexed, as such a number would lie outside the
        // vector.
        if (record < 1 || record > recordCount) {
            ++beyond;
            continue;
        }
        if (seen[static_cast<std::size_t>(record)]) {
            findings.faults.push_back(index.path + ": Datensatz " + std::to_string(record) + " doppelt eingetragen");
            break;
        }
        seen[static_cast<std::size_t>(record)] = true;
        ++present;
    }
    ndx.CloseIndex();
    if (!findings.faults.empty())
        return findings;
    // The entry total alone would not show a stale index: with 10 records and 10 entries, one of
    // them naming record 11, present is 9 and beyond is 1.
    if (present < recordCount || beyond > 0) {
        std::string note = index.path + ": " + std::to_string(entries) + Utf8(" Eintr\xE4ge f\xFCr ") +
                           std::to_string(recordCount) + Utf8(" Datens\xE4tze");
        if (beyond > 0)
            note += Utf8(", davon " + std::to_string(beyond) + " f\xFCr Datens\xE4tze, die es nicht mehr gibt");
        findings.notes.push_back(note + " (" + Utf8(RebuiltNote) + ")");
    }
    return findings;
}

} // namespace orvita::cli
