/*
 * Answers questions about paths and directory entries through POSIX calls, reporting failure by
 * return value or errno code. The functions mostly stand alone, but SyncDirectoryOf relies on
 * DirectoryOf to find what to sync, and OpenRegularFile consults the process-wide record that
 * OpenFaults fills before it asks the kernel.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita {

std::string TemporaryNameFor(const std::string& finalPath) { return finalPath + std::string(TemporarySuffix); }

namespace {
struct OpenFaultState {
    std::string path;
    int error = 0;
    int remaining = 0;
};
OpenFaultState openFaults;
} // namespace

void OpenFaults::Arm(const std::string& path, int error, int count) { openFaults = {path, error, count}; }

void OpenFaults::Disarm() { openFaults = {}; }

int OpenRegularFile(const std::string& path, int flags, int& error) {
    error = 0;
    // Each hit uses up one scripted failure: armed with a count of 2, the third open of that path
    // reaches the kernel.
    if (openFaults.remaining > 0 && path == openFaults.path) {
        --openFaults.remaining;
        error = openFaults.error;
        return -1;
    }
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISREG(st.st_mode) ? errno : NotARegularFile;
        ::close(fd);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
        error = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos)
        return false;
    for (const char c : name) {
        // Where plain char is signed, bytes from 0x80 up are negative and would count as below
        // 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool MakeDirectories(const std::string& directory) {
    std::string path;
    for (std::size_t i = 0; i < directory.size(); ++i) {
        path += directory[i];
        // For "a/b" this tries "a/" and then "a/b". The results of mkdir are ignored, as it also
        // fails for a directory that already exists; the stat below decides.
        if ((directory[i] == '/' || i + 1 == directory.size()) && path != "/")
            ::mkdir(path.c_str(), 0700);
    }
    struct stat st {};
    return !directory.empty() && ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool OthersCanReach(const std::string& directory) {
    struct stat st {};
    if (directory.empty() || ::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // The two classes are followed separately: a 0750 directory below a 0701 one is unreachable,
    // since the group is stopped at the parent and others at the directory itself.
    bool group = (st.st_mode & (S_IRGRP | S_IXGRP)) != 0;
    bool others = (st.st_mode & (S_IROTH | S_IXOTH)) != 0;
    // Up the path: every directory above must let the same class pass.
    std::string path = directory;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    while ((group || others) && path.size() > 1) {
        const auto slash = path.rfind('/');
        if (slash == std::string::npos)
            break; // a relative path: the rest lies above the current directory
        // "/a/b" becomes "/a" and then "/", which keeps its slash and is checked too before the
        // loop ends.
        path.resize(slash == 0 ? 1 : slash);
        if (::stat(path.c_str(), &st) != 0)
            return false;
        group = group && (st.st_mode & S_IXGRP) != 0;
        others = others && (st.st_mode & S_IXOTH) != 0;
    }
    return group || others;
}

int SyncDirectoryOf(const std::string& path) {
    const std::string dir = DirectoryOf(path);
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // errno is saved before close, which could overwrite it.
    const int status = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return status;
}

} // namespace orvita
