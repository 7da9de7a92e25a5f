#pragma once

// Taking over addresses from another dBASE III table: a mapping of source
// fields onto the address fields KATEGORIE..FREI3, and the pass that appends
// one address per live source record with a fresh number. Shared by the
// dialog "IMPORTDLG" and `orvita-cli import`.
//
// Numbers are the ones NextFreeNummer would hand out one after another (the
// smallest unused ones, gaps first), found by FreeNumbers without a walk over
// the address table per record. Unassigned fields keep the blanks of
// ClearBuffer (no entry date, TAG and NOTIZ blank, LAND blank). A source
// text is trimmed, converted from code page 850 when toAnsi is on, and cut
// to the address field's width.

#include "exchange/core/PassProgress.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvita {

class DbfTable;

struct ImportMapping {
    std::string sourceName; // "" until assigned
    std::string targetName;
    int sourceField = 0; // 0: not assigned
    int targetField = 0;
};

// One entry per address field 2..24, none assigned.
std::vector<ImportMapping> DefaultMappings(const DbfTable& addresses);

// The target name padded to 30 characters, then the source name.
std::string MappingLine(const ImportMapping& mapping);

// Assigns the source field of that name (any letter case); false when the
// source has none.
bool AssignSource(ImportMapping& mapping, const DbfTable& source, const std::string& sourceName);

// The source table for a path the user chose (".DBF" in any letter case may
// end it; the files may be named in any letter case), opened. A file that is
// not a dBASE III table, or one whose files do not read cleanly, is refused
// with a message through the engine's error channel: nullptr.
std::unique_ptr<DbfTable> OpenImportSource(const std::string& path);

// The numbers NextFreeNummer(1) would give after each append, one after
// another. Memory stays the same whatever the table's size: one pass over
// the table (in file order, ForEachLiveRecord) marks the used numbers of a
// window of 65536 numbers. The pass also notes the highest number above the
// window; a window past it holds only numbers handed out here, so it needs
// no pass, and an import into a table numbered 1..N costs at most two passes
// however many addresses it appends.
class FreeNumbers {
public:
    explicit FreeNumbers(DbfTable& addresses) : addresses_(addresses) {}
    std::int32_t Next();

private:
    void LoadWindow();
    DbfTable& addresses_;
    std::vector<bool> used_;
    std::int64_t low_ = 1;
    std::int64_t next_ = 1;
    // The highest live number at or above the window's end at the last
    // pass; 0 when there is none (or no pass yet).
    std::int64_t highestAbove_ = 0;
    bool passed_ = false;
};

struct ImportResult {
    std::int32_t appended = 0;
    bool complete = true; // false: an append failed (error holds its errno value)
    int error = 0;
};

// Appends the live source records; stops at the first append that fails,
// every address appended before it kept.
ImportResult ImportAddresses(DbfTable& addresses, DbfTable& source, const std::vector<ImportMapping>& mappings,
                             bool toAnsi, PassProgress* progress = nullptr);

} // namespace orvita
