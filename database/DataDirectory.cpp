#include "database/DataDirectory.h"

#include "database/DataFiles.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "util/SettingsFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace orvita {

std::string DataDirectory() {
    const std::string stored =
        SettingsFile::ReadString("OPTIONEN", "DATENPFAD", DefaultDataDirectory(), DataPathLimit + 1);
    if (stored.empty())
        return DefaultDataDirectory();
    return WithClosingSlash(stored);
}

bool TableExists(const std::string& baseName) {
    const std::string path = FindNameIgnoringCase(baseName + ".DBF");
    if (path.empty())
        return false;
    int error = 0;
    const int fd = OpenRegularFile(path, O_RDONLY, error);
    if (fd >= 0)
        ::close(fd);
    // A FIFO or device in its place is there, and refused with its reason
    // when the table is read; the check itself never waits on it.
    return fd >= 0 || error == NotARegularFile;
}

} // namespace orvita
