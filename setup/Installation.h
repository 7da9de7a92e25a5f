#pragma once

// What "&Start" does, without any widget: the refusal test, the copy steps
// with their progress and overwrite questions, the data directory written
// into the settings file, the menu group and the final message. Questions
// and messages go through the user-interaction seam; the progress goes to a
// callback (the window's bar).
//
// Where it writes: the program directory (parent + name), its "DATEN"
// subdirectory (made 0700), the settings directory the user gave (made 0700;
// SETUP.INI calls it the "Windows" directory), the settings file named by
// "INIFILENAME" in that directory, and the user's XDG menu locations.
// Nothing else.
//
// A reinstallation never destroys data: a data file ("DATEN") or the
// settings file that is already there is kept without a question, and the
// final message lists what was kept; only program files (and other
// "WINDOWS" files) are replaced after the overwrite question. "DATENPFAD" is
// written only when every data file is in place in the data directory, so a
// failed installation leaves the settings of a working one as they were.
//
// Checks before and during the copy: the target is compared with the distribution as
// directories (closing '/', links resolved), so installing onto the
// distribution is refused whatever the name; a program directory name must be
// plain; names from the description must be plain file names; failed
// directories and copies are reported with their reason and make the
// installation incomplete; a source file that is there but cannot be read is
// told as such. What was installed is recorded in the program directory
// (setup/InstallationRecord.h) for `setup --uninstall`; menu entries of an
// earlier installation elsewhere are replaced only after a question.

#include "platform/UserInteraction.h"
#include "setup/SetupDescription.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvita::setup {

class DestinationDirectory;

struct InstallationChoice {
    std::string windowsDirectory;     // "Einstellungsverzeichnis:"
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
    // How a section's files meet what is already at the destination.
    enum class Section { Program, Settings, Data };

    bool refused(const InstallationChoice& choice);
    void copySection(const std::vector<std::string>& names, const DestinationDirectory& directory, Section section);
    void copyFile(const std::string& name, const DestinationDirectory& directory, Section section);
    bool dataInPlace(const DestinationDirectory& directory) const;
    void writeDataDirectory(const std::string& settingsDirectory);
    std::string summary(const char* headline) const;
    void createGroup();
    void writeRecord(const DestinationDirectory& program);
    void message(const std::string& text, const char* caption, MessageIcon icon);
    void setDone(std::int64_t value);

    SetupDescription description_;
    std::string distribution_;
    std::function<void(std::int64_t)> progress_;
    void* owner_;
    std::string programDirectory_;
    std::string dataDirectory_;
    std::vector<std::string> kept_; // destinations kept as they were
    std::vector<std::string> menuFiles_;
    bool dataMissing_ = false; // so "DATENPFAD" was left as it was
    std::int64_t copied_ = 0;
    bool incomplete_ = false;
};

} // namespace orvita::setup
