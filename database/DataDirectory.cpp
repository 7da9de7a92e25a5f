/*
 * Resolves the data directory from the settings and probes for tables by opening them, so a file
 * that exists but cannot be read counts as absent.
 */
#include "database/DataDirectory.h"

#include "database/DataFiles.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "util/SettingsFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace orvita {

std::string DataDirectory() {
    // One more than the limit, leaving room for the terminating zero.
    const std::string stored =
        SettingsFile::readString("OPTIONEN", "DATENPFAD", defaultDataDirectory(), DataPathLimit + 1);
    if (stored.empty())
        return defaultDataDirectory();
    return WithClosingSlash(stored);
}

bool TableExists(const std::string& baseName) {
    const std::string path = FindNameIgnoringCase(baseName + ".DBF");
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace orvita
