#pragma once

// How a packed table replaces the old one without ever losing it.
//
// Packing never rewrites a table in place. It writes the packed data file to
// "<base>.DBF.TMP" and the packed memo file to "DB3$$$.TMP", both beside the
// table, and hands them to the disk. Then, in this order:
//   1. "DB3$$$.TMP"     -> "<base>.DBT.NEW"   (memo ready)
//   2. "<base>.DBF.TMP" -> "<base>.DBF.NEW"   (data ready: the commit point)
//   3. "<base>.DBT.NEW" -> "<base>.DBT"
//   4. "<base>.DBF.NEW" -> "<base>.DBF"
// Each rename is atomic. Before step 2 the old table is untouched and the
// new files are only scratch; from step 2 on both new files are complete and
// the pack only has to be finished. A data file and a memo file can never be
// swapped together, so between steps 3 and 4 the old data file stands beside
// the new memo file; FinishInterruptedPack resolves every such state and must
// run before a table is constructed from files a crash may have left.
// The memo file goes first so that the data file, whose presence makes the
// table, is replaced last, as on creation.

#include <string>

namespace orvita {

struct PackFileNames {
    std::string data;      // <base>.DBF
    std::string memo;      // <base>.DBT
    std::string dataTemp;  // <base>.DBF.TMP, written during the pack
    std::string memoTemp;  // DB3$$$.TMP in the table's directory
    std::string dataReady; // <base>.DBF.NEW
    std::string memoReady; // <base>.DBT.NEW

    static PackFileNames For(const std::string& baseName);
};

enum class InterruptedPack {
    None,       // nothing was left over
    RolledBack, // scratch files of a pack that had not committed were removed
    Completed,  // a committed pack was put into place
    Failed,     // a committed pack could not be put into place (see errno text)
};

// Looks for what an interrupted pack of baseName left and resolves it:
// committed -> finished, not committed -> scratch removed.
InterruptedPack FinishInterruptedPack(const std::string& baseName);

// Whether a committed but unfinished pack of baseName is waiting (the
// structural check reports it; FinishInterruptedPack completes it).
bool HasUnfinishedPack(const std::string& baseName);

// Steps 1 and 2 above. False (nothing committed, ready files removed) when a
// rename failed; errno value in status.
bool CommitPackedFiles(const PackFileNames& names, bool withMemo, int& status);

// Steps 3 and 4 above. False when a rename failed; FinishInterruptedPack
// retries later.
bool PlacePackedFiles(const PackFileNames& names, bool withMemo, int& status);

// Removes the scratch files of a pack that did not commit.
void RemovePackScratch(const PackFileNames& names);

} // namespace orvita
