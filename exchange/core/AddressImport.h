#pragma once

// Taking over addresses from a table of another dBASE program
// (ImportSource.h): a mapping of source fields onto the address fields
// KATEGORIE..FREI3 and NOTIZ, and the pass that appends one address per live
// source record with a fresh number. Shared by the dialog "IMPORTDLG" and
// `orvita-cli import`.
//
// Numbers are the ones NextFreeNummer would hand out one after another (the
// smallest unused ones, gaps first), found by FreeNumbers without a walk over
// the address table per record.
//
// Values: a source text is trimmed, read in the code page the table names
// (or from code page 850 when toAnsi asks for it, whatever the table says)
// and cut to the address field's width; a memo field gives its text (into
// NOTIZ whole). PRIVAT takes a logical value (T, Y, J as 1; F, N as 0) or a
// number; ERFDATUM a date (YYYYMMDD as D fields hold it, or DD.MM.YYYY); a
// value that is neither is left at 0 or empty and counted. Fields without a
// source get what a vCard import gives them: PRIVAT 0, ERFDATUM today, TAG 0;
// the other fields stay blank (LAND too).

#include "exchange/core/ImportSource.h"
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

// One entry per address field 2..25 (KATEGORIE..FREI3 and NOTIZ), none assigned.
std::vector<ImportMapping> DefaultMappings(const DbfTable& addresses);

// The target name padded to 30 characters, then the source name.
std::string MappingLine(const ImportMapping& mapping);

// Assigns the source field of that name (any letter case); false when the
// source has none.
bool AssignSource(ImportMapping& mapping, const ImportSource& source, const std::string& sourceName);

// The source table for a path the user chose (".DBF" in any letter case may
// end it; the files may be named in any letter case), opened. A table that
// cannot be read, or one whose header promises more records than the file
// holds, is refused with a message through the engine's error channel:
// nullptr.
std::unique_ptr<ImportSource> OpenImportSource(const std::string& path);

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
    void loadWindow();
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
    std::string codePage;    // Windows-1252: the code page the texts were read in, and who said so
    int notDates = 0;        // values for ERFDATUM that are no date (left empty)
    int notLogical = 0;      // values for PRIVAT that are neither logical nor a number (left 0)
    std::string sourceFault; // Windows-1252: a record or memo of the source that could not be read
    bool refused = false; // nothing imported: a mapped memo field without a readable memo file (sourceFault says why)
};

// Appends the live source records; stops at the first append that fails,
// every address appended before it kept.
ImportResult ImportAddresses(DbfTable& addresses, ImportSource& source, const std::vector<ImportMapping>& mappings,
                             bool toAnsi, PassProgress* progress = nullptr);

// What the user is told afterwards (Windows-1252, CR LF): "Import beendet!",
// the code page, the values left empty, a source that could not be read
// whole; a failed append is told by the caller.
std::string ImportReport(const ImportResult& result);

} // namespace orvita
