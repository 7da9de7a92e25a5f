/*
 * Carries out one installation: refuses an unsuitable target, copies three file lists, records the
 * data directory in the settings file, offers the menu group and reports the outcome. After the
 * refusal test a failure does not stop the run; it is shown and sets incomplete_, which decides
 * the closing message. That flag is never cleared, so each run needs its own object. copied_
 * carries the byte count from file to file across the sections, giving the progress callback one
 * running total. The later steps depend on the directory paths that Run sets on the way.
 */
#include "setup/Installation.h"

#include "database/DataFiles.h"
#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "platform/UserInteraction.h"
#include "setup/FileCopy.h"
#include "setup/GroupCommands.h"
#include "setup/SafeNames.h"
#include "setup/SetupTexts.h"
#include "setup/XdgMenuShell.h"
#include "util/SettingsFile.h"

#include <climits>
#include <cstdlib>

namespace orvita::setup {
namespace {

constexpr const char* dataSubdirectory = "DATEN";

// The directory as it is on disk (links and ".." resolved) with a closing
// '/'; a directory that does not exist yet is compared as written.
std::string comparable(const std::string& directory) {
    char resolved[PATH_MAX];
    if (::realpath(directory.c_str(), resolved))
        return WithClosingSlash(resolved);
    return WithClosingSlash(directory);
}

} // namespace

Installation::Installation(SetupDescription description, std::string distributionDirectory,
                           std::function<void(std::int64_t)> progress, void* owner)
    : description_(std::move(description)), distribution_(WithClosingSlash(distributionDirectory)),
      progress_(std::move(progress)), owner_(owner) {}

void Installation::message(const std::string& text, const char* caption, MessageIcon icon) {
    userInteraction().showMessage({text, caption, icon, MessageButtons::Ok, owner_});
}

void Installation::setDone(std::int64_t value) {
    // Calling an empty std::function throws, so an installation without a progress callback is
    // handled here.
    if (progress_)
        progress_(value);
}

bool Installation::refused(const InstallationChoice& choice) {
    // An empty name is let through: the files then go straight into the parent directory.
    if (!choice.programDirectoryName.empty() && !IsPlainFileName(choice.programDirectoryName)) {
        message(BadProgramDirectoryName, CaptionWarning, MessageIcon::Stop);
        return true;
    }
    const std::string target = choice.parentDirectory + choice.programDirectoryName;
    // "/mnt/cd" and "/mnt/cd/" differ as text but are equal once comparable has added the slash;
    // it also finds a link that leads to the distribution.
    if (target == distribution_ || comparable(target) == comparable(distribution_)) {
        message(RefusedIntoDistribution, CaptionWarning, MessageIcon::Stop);
        return true;
    }
    return false;
}

InstallationResult Installation::Run(const InstallationChoice& choice) {
    if (refused(choice))
        return InstallationResult::Refused;

    // The run goes on with the defaults: the file lists are empty, so nothing is copied, but the
    // settings entry is still written. The flag makes the result Incomplete.
    if (!description_.found) {
        message(DisplayPath(distribution_ + DescriptionFileName), CaptionMissingFile, MessageIcon::Stop);
        incomplete_ = true;
    }

    programDirectory_ = WithClosingSlash(choice.parentDirectory + choice.programDirectoryName);
    // MustExist concerns the parents: the program directory itself is made when missing, but a
    // mistyped parent path is not built up. It is opened even without program files, because the
    // data directory is created inside it.
    const DestinationDirectory program(programDirectory_, DestinationDirectory::Parents::MustExist);
    copySection(description_.programFiles, programDirectory_, program);

    // The config directory holds settings: only its owner may read it.
    const std::string windows = WithClosingSlash(choice.windowsDirectory);
    if (!description_.windowsFiles.empty()) {
        const DestinationDirectory windowsDirectory(windows, DestinationDirectory::Parents::Create, 0700);
        copySection(description_.windowsFiles, windows, windowsDirectory);
    }

    // Without data files the settings entry names the program directory; with them "/opt/x/"
    // becomes "/opt/x/DATEN/".
    dataDirectory_ = programDirectory_;
    if (!description_.dataFiles.empty()) {
        dataDirectory_ = programDirectory_ + dataSubdirectory + "/";
        const DestinationDirectory data(program, dataSubdirectory);
        copySection(description_.dataFiles, dataDirectory_, data);
    }

    writeDataDirectory();

    copied_ = 0;
    // Answering No only leaves the group out; it does not make the installation incomplete.
    const MessageAnswer answer = userInteraction().showMessage(
        {AskCreateGroups, CaptionMessage, MessageIcon::Question, MessageButtons::YesNo, owner_});
    if (answer == MessageAnswer::Yes)
        createGroup();

    if (incomplete_) {
        message(InstallationIncomplete, CaptionMessage, MessageIcon::Stop);
        return InstallationResult::Incomplete;
    }
    message(InstallationComplete, CaptionMessage, MessageIcon::Information);
    return InstallationResult::Complete;
}

void Installation::copySection(const std::vector<std::string>& names, const std::string& destination,
                               const DestinationDirectory& directory) {
    // Tested before the directory, so one that could not be opened is not reported when no file
    // was meant for it.
    if (names.empty())
        return;
    if (!directory.isOpen()) {
        message(DirectoryFailedBefore + DisplayPath(destination) + DirectoryFailedAfter, CaptionError,
                MessageIcon::Stop);
        // In the sum below an unreadable file, -1 from SourceSize, counts as 0, so the total never
        // shrinks.
        incomplete_ = true;
        // The bar still moves over what this directory would have taken.
        for (const std::string& name : names)
            if (IsPlainFileName(name))
                copied_ += std::max<std::int64_t>(0, SourceSize(distribution_ + name));
        setDone(copied_);
        return;
    }
    for (const std::string& name : names)
        copyFile(name, directory);
}

void Installation::copyFile(const std::string& name, const DestinationDirectory& directory) {
    const std::string source = distribution_ + name;
    // A name that is not plain gets -1 without a look at the disk, and so is reported and skipped
    // like a missing file while the rest of the list goes on.
    const std::int64_t size = IsPlainFileName(name) ? SourceSize(source) : -1;
    if (size < 0) {
        message(DisplayPath(source), CaptionMissingFile, MessageIcon::Stop);
        incomplete_ = true;
        return;
    }
    const std::string destination = directory.path() + name;
    if (directory.holds(name)) {
        const MessageAnswer answer =
            userInteraction().showMessage({OverwriteBefore + DisplayPath(destination) + OverwriteAfter, CaptionWarning,
                                           MessageIcon::Question, MessageButtons::YesNo, owner_});
        if (answer != MessageAnswer::Yes) {
            // A file the user keeps counts with its full size, so the bar still moves on: 3000
            // bytes done and a kept file of 500 give 3500.
            copied_ += size;
            setDone(copied_);
            return;
        }
    }
    // The callback's bytes start at 0 for each file, and copied_ stays fixed until the file is
    // finished: with 20000 done before, a report of 10000 shows as 30000.
    const CopyResult result =
        CopyInto(source, directory, name, [this](std::int64_t bytes) { setDone(copied_ + bytes); });
    // The source can still disappear between the size test and the copy; nothing is then added to
    // copied_.
    if (result == CopyResult::SourceMissing) {
        message(DisplayPath(source), CaptionMissingFile, MessageIcon::Stop);
        incomplete_ = true;
        return;
    }
    if (result == CopyResult::WriteFailed) {
        message(CopyFailedBefore + DisplayPath(destination) + CopyFailedAfter, CaptionError, MessageIcon::Stop);
        incomplete_ = true;
    }
    copied_ += size;
    setDone(copied_);
}

void Installation::writeDataDirectory() {
    const std::string& name = description_.settingsFileName;
    // The name is appended to configDirectory(), so a '/' in it would lead the write elsewhere.
    // This test and the length test return before the settings file is written, which leaves an
    // earlier entry as it was.
    if (!IsPlainFileName(name)) {
        message(std::string(BadSettingsFileName) + "\r\n\r\n" + name, CaptionError, MessageIcon::Stop);
        incomplete_ = true;
        return;
    }
    // The main program reads at most this many characters back; a longer
    // path would name another directory.
    if (dataDirectory_.size() > DataPathLimit) {
        message(std::string(DataPathTooLong) + "\r\n\r\n" + DisplayPath(dataDirectory_), CaptionError,
                MessageIcon::Stop);
        incomplete_ = true;
        return;
    }
    const ProfileFile settings(configDirectory() + name);
    if (!SettingsFile::writeString(settings, "OPTIONEN", "DATENPFAD", dataDirectory_)) {
        message(std::string(SettingsWriteFailed) + "\r\n\r\n" + DisplayPath(settings.path()), CaptionError,
                MessageIcon::Stop);
        incomplete_ = true;
    }
}

void Installation::createGroup() {
    if (description_.groupItems.empty())
        return;
    XdgMenuShell shell;
    if (!shell.Connect()) {
        message(NoMenuPartner, CaptionError, MessageIcon::Exclamation);
        incomplete_ = true;
        return;
    }
    std::vector<std::string> items;
    for (const std::string& item : description_.groupItems) {
        // A bad item is reported and dropped, and the group is still made from the others.
        if (IsPlainFileName(item)) {
            items.push_back(programDirectory_ + item);
        } else {
            message(DisplayPath(item), CaptionMissingFile, MessageIcon::Stop);
            incomplete_ = true;
        }
    }
    // IsPlainFileName lets a double quote through, but the command text cannot hold one, so the
    // text can be missing even here. The test for it must come first, before *text is read.
    const std::optional<std::string> text = BuildGroupCommandText(description_.groupName, items);
    if (!text || !shell.Execute(*text)) {
        message(NoMenuPartner, CaptionError, MessageIcon::Exclamation);
        incomplete_ = true;
    }
}

} // namespace orvita::setup
