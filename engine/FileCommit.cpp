/*
 * Puts finished files in place: renames that refuse or allow an existing target, removal, a dated
 * name for a damaged copy, and copying. The functions returning int give 0 for success.
 * CopyToNewFile fills a scratch file first, and RenameNoReplace gives it the target name only once
 * it is complete.
 */
#include "engine/FileCommit.h"

#include "engine/BufferedFile.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <vector>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita {

int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only errors that can mean the flag or call is unsupported go on to link(); EEXIST, for one,
    // is returned at once.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // File systems without RENAME_NOREPLACE: link() refuses an existing target too.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    return 0;
}

int RenameReplacing(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int RemoveFile(const std::string& path) {
    // A file that is already gone counts as removed.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

std::string DamagedCopyName(const std::string& path) {
    const ClockReading today = CurrentClock().Read();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year % 10000, today.month % 100, today.day % 100);
    const std::string name = path + "." + date + ".beschaedigt";
    std::string candidate = name;
    // With name and name.2 taken the result is name.3; the search ends at name.999.
    for (int n = 2; PathExists(candidate) && n < 1000; ++n)
        candidate = name + "." + std::to_string(n);
    return candidate;
}

int CopyToNewFile(const std::string& from, const std::string& to) {
    BufferedFile source;
    source.Assign(from, 0);
    if (const int status = source.Reset(1, FileAccess::ReadOnly); status != 0)
        return status;
    const std::string scratch = TemporaryNameFor(to);
    BufferedFile copy;
    copy.Assign(scratch, 0);
    int status = copy.Rewrite(1);
    std::vector<unsigned char> chunk(64 * 1024);
    // Record size 1 makes the counts bytes, so one offset serves both files. With full reads,
    // 150000 bytes go as 65536, 65536 and 18928; a read of zero ends the loop.
    for (std::int64_t at = 0; status == 0;) {
        const BufferedFile::Transfer got = source.ReadDirect(at, chunk.data(), static_cast<std::int64_t>(chunk.size()));
        if ((status = got.status) != 0 || got.records == 0)
            break;
        status = copy.WriteAt(at, chunk.data(), got.records).status;
        at += got.records;
    }
    // Synced before the rename, so the target name is not given to data still unwritten.
    if (status == 0)
        status = copy.Sync();
    copy.Close();
    if (status == 0)
        status = RenameNoReplace(scratch, to);
    // Also reached when the target already exists: that file stays as it was and only the scratch
    // copy goes.
    if (status != 0)
        RemoveFile(scratch);
    return status;
}

} // namespace orvita
