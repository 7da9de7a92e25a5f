#include "database/DataDirectoryLock.h"

#include "platform/Paths.h"

namespace orvita {

LockResult DataDirectoryLock::Acquire(const std::string& directory, LockKind kind) {
    directory_.clear();
    const std::string dir = WithClosingSlash(directory.empty() ? std::string("./") : directory);
    const LockResult result = lock_.Acquire(dir + DataLockFileName, kind, 0644);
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
