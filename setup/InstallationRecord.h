#pragma once

// What an installation made, kept in its program directory as
// "INSTALLIERT.LST" so that a later run can take it away again: the program
// files copied there and the menu files written for it. One line each,
// "PROGRAMM <file name>" or "MENUE <full path>". Data files and settings are
// never listed: nothing removes them.
//
// RemoveMenuFiles and Uninstall remove only what the record lists and still
// belongs to this installation: an entry file is removed only when it lies in
// the user's menu locations and its Path= names the program directory; a
// submenu file only when none of the entries it lists is left.

#include <optional>
#include <string>
#include <vector>

namespace orvita::setup {

inline constexpr const char* RecordFileName = "INSTALLIERT.LST";

struct InstallationRecord {
    std::vector<std::string> programFiles;
    std::vector<std::string> menuFiles;
};

// programDirectory with a closing '/'. Nothing when there is no record.
std::optional<InstallationRecord> ReadInstallationRecord(const std::string& programDirectory);
bool WriteInstallationRecord(const std::string& programDirectory, const InstallationRecord& record);

// Removes the record's menu files that still belong to the installation in
// programDirectory; record.menuFiles keeps those that could not be removed.
// The paths removed.
std::vector<std::string> RemoveMenuFiles(const std::string& programDirectory, InstallationRecord& record);

struct UninstallReport {
    bool recordFound = false;
    std::vector<std::string> removed; // full paths
    std::vector<std::string> failed;  // full paths that are still there
    std::string keptDataDirectory;    // the DATEN directory left in place, or empty
};

// `setup --uninstall TARGET`: the program files and menu entries the record
// in TARGET lists, the record, and TARGET itself when nothing else is left
// in it. Data is never touched.
UninstallReport Uninstall(const std::string& programDirectory);

} // namespace orvita::setup
