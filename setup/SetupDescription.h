#pragma once

// "SETUP.INI", the distribution's description of itself: which files go
// where, how many bytes that is, the proposed program directory, the settings
// file that learns the data directory and the menu group. The installer only
// reads it. A missing file reads as all defaults (every list empty).
//
// Names are kept as they stand; whether each is a plain file name is checked
// where it is used (setup/SafeNames.h), so a bad one can be reported by name.

#include <cstdint>
#include <string>
#include <vector>

namespace orvita::setup {

inline constexpr const char* DescriptionFileName = "SETUP.INI";

// Longest file or directory name read: any name the file system takes, no 8.3 limit.
inline constexpr std::size_t FileNameLimit = 255;

struct SetupDescription {
    bool found = false; // the file could be read
    std::string targetName = "DEFAULT";
    std::int32_t totalBytes = 10000;
    std::string settingsFileName = "DEFAULT.INI";
    std::vector<std::string> programFiles;
    std::vector<std::string> windowsFiles;
    std::vector<std::string> dataFiles;
    std::string groupName = "DEFAULT";
    std::vector<std::string> groupItems;
};

SetupDescription ReadSetupDescription(const std::string& path);

} // namespace orvita::setup
