/*
 * Derives a pack's file names and swaps packed files in by renames, with no state but the files
 * themselves. A pack calls CommitPackedFiles first and PlacePackedFiles only once that has
 * succeeded. After a crash, FinishInterruptedPack reads from the files present whether to place
 * them or clear them away.
 */
#include "engine/PackCommit.h"

#include "engine/FileCommit.h"
#include "engine/TableFileNames.h"
#include "platform/FileSystem.h"

namespace orvita {

PackFileNames PackFileNames::For(const std::string& baseName) {
    PackFileNames n;
    n.data = DataFileNameOf(baseName);
    n.memo = MemoFileNameOf(baseName);
    // Built on the name found on disk: for "adressen.dbf" the ready file is "adressen.dbf.NEW".
    n.dataTemp = TemporaryNameFor(n.data);
    n.memoTemp = DirectoryOf(baseName) + "DB3$$$.TMP";
    n.dataReady = n.data + ".NEW";
    n.memoReady = n.memo + ".NEW";
    return n;
}

void RemovePackScratch(const PackFileNames& names) {
    RemoveFile(names.dataTemp);
    RemoveFile(names.memoTemp);
    RemoveFile(names.memoReady);
    RemoveFile(names.dataReady);
}

bool CommitPackedFiles(const PackFileNames& names, bool withMemo, int& status) {
    status = 0;
    // The memo must be renamed first, because the ready data file alone marks a commit. A crash in
    // between leaves only scratch.
    if (withMemo)
        status = RenameReplacing(names.memoTemp, names.memoReady);
    if (status == 0)
        status = RenameReplacing(names.dataTemp, names.dataReady);
    if (status == 0)
        status = SyncDirectoryOf(names.data);
    if (status != 0) {
        RemovePackScratch(names);
        return false;
    }
    return true;
}

bool PlacePackedFiles(const PackFileNames& names, bool withMemo, int& status) {
    status = 0;
    // On a retry the memo may already be in place, so an absent ready file counts as done. This
    // also lets FinishInterruptedPack pass true for a table without memo.
    if (withMemo && PathExists(names.memoReady))
        status = RenameReplacing(names.memoReady, names.memo);
    if (status == 0)
        status = RenameReplacing(names.dataReady, names.data);
    if (status != 0)
        return false;
    SyncDirectoryOf(names.data);
    return true;
}

bool HasUnfinishedPack(const std::string& baseName) { return PathExists(PackFileNames::For(baseName).dataReady); }

InterruptedPack FinishInterruptedPack(const std::string& baseName) {
    const PackFileNames names = PackFileNames::For(baseName);
    // Tested before the scratch names, since a committed pack may still have its ready memo, which
    // the rollback below would delete.
    if (PathExists(names.dataReady)) {
        int status = 0;
        return PlacePackedFiles(names, true, status) ? InterruptedPack::Completed : InterruptedPack::Failed;
    }
    // DB3$$$.TMP is shared by the tables of a directory and only ever
    // scratch: whatever pack wrote it did not commit.
    if (PathExists(names.dataTemp) || PathExists(names.memoReady) || PathExists(names.memoTemp)) {
        RemovePackScratch(names);
        return InterruptedPack::RolledBack;
    }
    return InterruptedPack::None;
}

} // namespace orvita
