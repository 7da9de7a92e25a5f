#include "setup/InstallationRecord.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "setup/SafeNames.h"
#include "setup/XdgMenuShell.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita::setup {
namespace {

constexpr std::string_view programTag = "PROGRAMM ";
constexpr std::string_view menuTag = "MENUE ";

bool isInside(const std::string& path, const std::string& directory) {
    return path.starts_with(directory) && IsPlainFileName(path.substr(directory.size()));
}

bool inMenuLocations(const std::string& path) {
    const MenuLocations l = UserMenuLocations();
    return isInside(path, l.applications) || isInside(path, l.directories) || isInside(path, l.mergedMenus);
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry files a submenu file lists, as full paths.
std::vector<std::string> listedEntries(const std::string& menuPath) {
    std::vector<std::string> entries;
    std::ifstream in(menuPath);
    std::string line;
    const std::string applications = UserMenuLocations().applications;
    while (std::getline(in, line)) {
        const std::size_t open = line.find("<Filename>");
        const std::size_t close = line.find("</Filename>");
        if (open != std::string::npos && close != std::string::npos && close > open)
            entries.push_back(applications + line.substr(open + 10, close - open - 10));
    }
    return entries;
}

} // namespace

std::optional<InstallationRecord> ReadInstallationRecord(const std::string& programDirectory) {
    std::ifstream in(WithClosingSlash(programDirectory) + RecordFileName);
    if (!in)
        return std::nullopt;
    InstallationRecord record;
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(programTag))
            record.programFiles.push_back(line.substr(programTag.size()));
        else if (line.starts_with(menuTag))
            record.menuFiles.push_back(line.substr(menuTag.size()));
    }
    return record;
}

bool WriteInstallationRecord(const std::string& programDirectory, const InstallationRecord& record) {
    std::string text;
    for (const std::string& name : record.programFiles)
        text += std::string(programTag) + name + "\n";
    for (const std::string& path : record.menuFiles)
        text += std::string(menuTag) + path + "\n";
    return WriteFileAtomically(WithClosingSlash(programDirectory) + RecordFileName,
                               {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::vector<std::string> RemoveMenuFiles(const std::string& programDirectory, InstallationRecord& record) {
    const std::string directory = WithClosingSlash(programDirectory);
    std::vector<std::string> removed;
    std::vector<std::string> left;
    // Entries first, so a submenu can tell whether any of its entries is
    // left, then submenus, so a submenu's name can tell whether it is.
    std::vector<std::string> files = record.menuFiles;
    const auto rank = [](const std::string& p) { return p.ends_with(".desktop") ? 0 : p.ends_with(".menu") ? 1 : 2; };
    std::stable_sort(files.begin(), files.end(),
                     [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
    for (const std::string& path : files) {
        if (!exists(path))
            continue;
        bool ours = inMenuLocations(path);
        if (ours && path.ends_with(".desktop")) {
            ours = EntryDirectory(path) == directory;
        } else if (ours && path.ends_with(".menu")) {
            for (const std::string& entry : listedEntries(path))
                ours = ours && !exists(entry);
        } else if (ours && path.ends_with(".directory")) {
            // Its submenu file has the same stem; it goes with it.
            const std::string stem = path.substr(path.rfind('/') + 1, path.size() - path.rfind('/') - 11);
            ours = !exists(UserMenuLocations().mergedMenus + stem + ".menu");
        }
        if (!ours)
            continue; // another installation's now, or never ours: left alone
        if (::unlink(path.c_str()) == 0)
            removed.push_back(path);
        else
            left.push_back(path);
    }
    record.menuFiles = left;
    return removed;
}

UninstallReport Uninstall(const std::string& programDirectory) {
    const std::string directory = WithClosingSlash(programDirectory);
    UninstallReport report;
    std::optional<InstallationRecord> record = ReadInstallationRecord(directory);
    if (!record)
        return report;
    report.recordFound = true;

    const std::vector<std::string> menus = RemoveMenuFiles(directory, *record);
    report.removed.insert(report.removed.end(), menus.begin(), menus.end());
    report.failed.insert(report.failed.end(), record->menuFiles.begin(), record->menuFiles.end());

    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const std::string& name : record->programFiles) {
        struct stat st {};
        if (fd < 0 || !IsPlainFileName(name) || ::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        // Only files: a directory of the same name is not the installer's.
        if (S_ISDIR(st.st_mode) || ::unlinkat(fd, name.c_str(), 0) != 0)
            report.failed.push_back(directory + name);
        else
            report.removed.push_back(directory + name);
    }
    if (fd >= 0)
        ::close(fd);

    if (report.failed.empty()) {
        if (::unlink((directory + RecordFileName).c_str()) == 0)
            report.removed.push_back(directory + RecordFileName);
        ::rmdir(directory.c_str()); // only when nothing else is left
    } else {
        record->programFiles.erase(std::remove_if(record->programFiles.begin(), record->programFiles.end(),
                                                  [&](const std::string& n) { return !exists(directory + n); }),
                                   record->programFiles.end());
        WriteInstallationRecord(directory, *record);
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(directory + "DATEN", ignored))
        report.keptDataDirectory = directory + "DATEN/";
    return report;
}

} // namespace orvita::setup
