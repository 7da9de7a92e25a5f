#include "database/DataDirectoryLock.h"

#include "platform/Paths.h"

namespace orvita {

LockResult DataDirectoryLock::Acquire(const std::string& directory, LockKind kind) {
    directory_.clear();
    const std::string dir = WithClosingSlash(directory.empty() ? std::string("./") : directory);
    // A reader writes nothing, not even the lock file: where there is none,
    // nobody holds the directory.
    const LockResult result = lock_.Acquire(dir + DataLockFileName, kind, kind == LockKind::Shared ? 0 : 0644);
    if (result == LockResult::Acquired)
        directory_ = dir;
    return result;
}

std::string DataDirectoryInUseText(const std::string& directory) {
    return "Das Datenverzeichnis " + directory +
           " wird gerade von einem anderen Programm benutzt (ORVITA oder orvita-cli, auch eines anderen "
           "Benutzers).";
}

} // namespace orvita
