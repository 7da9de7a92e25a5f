#pragma once

// What "&Start" does, without any widget: the refusal test, the copy steps
// with their progress and overwrite questions, the data directory written
// into the settings file, the menu group and the final message. Questions
// and messages go through the user-interaction seam; the progress goes to a
// callback (the window's bar).
//
// Where it writes: the program directory (parent + name), its "DATEN"
// subdirectory, the config directory given as the "Windows" directory, the
// settings file named by "INIFILENAME" in the user's config directory
// (configDirectory()), and the user's XDG menu locations. Nothing else.
//
// Beyond the old installer: the target is compared with the distribution as
// directories (closing '/', links resolved), so installing onto the
// distribution is refused whatever the name; a program directory name must be
// plain; names from the description must be plain file names; failed
// directories and copies are reported and make the installation incomplete.

#include "platform/UserInteraction.h"
#include "setup/SetupDescription.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orvita::setup {

class DestinationDirectory;

struct InstallationChoice {
    std::string windowsDirectory;     // "Windowsverzeichnis:"
    std::string programDirectoryName; // "Programmverzeichnis:"
    std::string parentDirectory;      // "Pfad:"
};

enum class InstallationResult { Refused, Complete, Incomplete };

class Installation {
public:
    // distributionDirectory with a closing '/'; progress gets the bytes
    // done so far against description.totalBytes.
    Installation(SetupDescription description, std::string distributionDirectory,
                 std::function<void(std::int64_t)> progress, void* owner = nullptr);

    // Refused: the choice was turned down with a message and nothing was done.
    InstallationResult Run(const InstallationChoice& choice);

    // Valid after Run: the program and data directories used, each with a closing '/'.
    const std::string& programDirectory() const { return programDirectory_; }
    const std::string& dataDirectory() const { return dataDirectory_; }

private:
    bool refused(const InstallationChoice& choice);
    void copySection(const std::vector<std::string>& names, const std::string& destination,
                     const DestinationDirectory& directory);
    void copyFile(const std::string& name, const DestinationDirectory& directory);
    void writeDataDirectory();
    void createGroup();
    void message(const std::string& text, const char* caption, MessageIcon icon);
    void setDone(std::int64_t value);

    SetupDescription description_;
    std::string distribution_;
    std::function<void(std::int64_t)> progress_;
    void* owner_;
    std::string programDirectory_;
    std::string dataDirectory_;
    std::int64_t copied_ = 0;
    bool incomplete_ = false;
};

} // namespace orvita::setup
