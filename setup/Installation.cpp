/*
 * Carries out an installation from the distribution directory. Run copies the program, settings
 * and data files in that order, enters the data directory in the settings file, creates the menu
 * group if the user agrees and then writes the installation record. A file that cannot be copied
 * or a setting that cannot be written is told at once and sets incomplete_ without stopping the
 * rest; that flag decides the closing message and the result. copied_ carries the progress across
 * the sections, while kept_, dataMissing_ and menuFiles_ gather what the summary and the record
 * need.
 */
#include "setup/Installation.h"

#include "database/DataFiles.h"
#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "platform/SystemError.h"
#include "platform/UserInteraction.h"
#include "setup/FileCopy.h"
#include "setup/GroupCommands.h"
#include "setup/InstallationRecord.h"
#include "setup/SafeNames.h"
#include "setup/SetupTexts.h"
#include "setup/XdgMenuShell.h"
#include "util/SettingsFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace orvita::setup {
namespace {

// Made under the program directory only when the description lists data files.
constexpr const char* dataSubdirectory = "DATEN";

// The directory as it is on disk (links and ".." resolved) with a closing
// '/'; a directory that does not exist yet is compared as written.
std::string comparable(const std::string& directory) {
    // realpath needs room for PATH_MAX bytes in a buffer passed to it.
    char resolved[PATH_MAX];
    if (::realpath(directory.c_str(), resolved))
        return WithClosingSlash(resolved);
    return WithClosingSlash(directory);
}

} // namespace

// The distribution path gets its closing '/' here, so that file names can be appended to it
// directly in the methods below.
Installation::Installation(SetupDescription description, std::string distributionDirectory,
                           std::function<void(std::int64_t)> progress, void* owner)
    : description_(std::move(description)), distribution_(WithClosingSlash(distributionDirectory)),
      progress_(std::move(progress)), owner_(owner) {}

void Installation::message(const std::string& text, const char* caption, MessageIcon icon) {
    CurrentUserInteraction().ShowMessage({text, caption, icon, MessageButtons::Ok, owner_});
}

void Installation::setDone(std::int64_t value) {
    if (progress_)
        progress_(value);
}

// Run asks this before it writes anything. An empty directory name is accepted: the files then go
// straight into the parent directory.
bool Installation::refused(const InstallationChoice& choice) {
    if (!choice.programDirectoryName.empty() && !IsPlainFileName(choice.programDirectoryName)) {
        message(BadProgramDirectoryName, CaptionWarning, MessageIcon::Stop);
        return true;
    }
    // Joined without a separator, so parentDirectory has to end in '/': "/opt/" and "X" give
    // "/opt/X".
    const std::string target = choice.parentDirectory + choice.programDirectoryName;
    // The second comparison also evens out the closing '/' and resolves links: target "/media/X"
    // differs from "/media/X/" as written but is the same directory.
    if (target == distribution_ || comparable(target) == comparable(distribution_)) {
        message(RefusedIntoDistribution, CaptionWarning, MessageIcon::Stop);
        return true;
    }
    return false;
}

// incomplete_, kept_ and dataMissing_ are not cleared here, so a second call on the same object
// would carry over the results of the first.
InstallationResult Installation::Run(const InstallationChoice& choice) {
    if (refused(choice))
        return InstallationResult::Refused;

    // The run goes on with whatever the description holds, but it can no longer end as complete.
    if (!description_.found) {
        message(DisplayPath(distribution_ + DescriptionFileName), CaptionMissingFile, MessageIcon::Stop);
        incomplete_ = true;
    }

    programDirectory_ = WithClosingSlash(choice.parentDirectory + choice.programDirectoryName);
    // MustExist concerns the parents only: the program directory itself is made when missing, the
    // directory above it is not. The object stays open for the data directory and the record
    // below.
    const DestinationDirectory program(programDirectory_, DestinationDirectory::Parents::MustExist);
    copySection(description_.programFiles, program, Section::Program);

    // The settings directory holds settings: only its owner may read it.
    const std::string settingsDirectory = WithClosingSlash(choice.windowsDirectory);
    if (!description_.windowsFiles.empty()) {
        const DestinationDirectory windows(settingsDirectory, DestinationDirectory::Parents::Create, 0700);
        copySection(description_.windowsFiles, windows, Section::Settings);
    }

    dataDirectory_ = programDirectory_;
    // Without data files the program directory serves as data directory, and being able to open it
    // is enough.
    bool inPlace = program.isOpen();
    if (!description_.dataFiles.empty()) {
        dataDirectory_ = programDirectory_ + dataSubdirectory + "/";
        // Made relative to program. When that is not open this one is not either, and dataInPlace
        // then gives false.
        const DestinationDirectory data(program, dataSubdirectory, 0700);
        // Without a program directory its failure has been told already.
        if (program.isOpen())
            copySection(description_.dataFiles, data, Section::Data);
        // Looks at what stands there now, not at whether the copies succeeded, so data files kept
        // from an earlier installation count as well.
        inPlace = dataInPlace(data);
    }

    // The settings are pointed at the data directory only when all its files are there, so they do
    // not name one that lacks its data.
    if (inPlace) {
        writeDataDirectory(settingsDirectory);
    } else {
        dataMissing_ = true;
        incomplete_ = true;
    }

    copied_ = 0;
    const MessageAnswer answer = CurrentUserInteraction().ShowMessage(
        {AskCreateGroups, CaptionMessage, MessageIcon::Question, MessageButtons::YesNo, owner_});
    if (answer == MessageAnswer::Yes)
        createGroup();
    // Comes after createGroup, because the record takes in the menu files written there. It is
    // also written for an incomplete run, so that what did get installed is on record.
    writeRecord(program);

    if (incomplete_) {
        message(summary(InstallationIncomplete), CaptionMessage, MessageIcon::Stop);
        return InstallationResult::Incomplete;
    }
    message(summary(InstallationComplete), CaptionMessage, MessageIcon::Information);
    return InstallationResult::Complete;
}

// Adds up to two parts to the headline: the user's files that were kept, and the data directory
// that was not entered in the settings. A failed write of the settings file does not set
// dataMissing_ and so does not show up here.
std::string Installation::summary(const char* headline) const {
    std::string text = headline;
    if (!kept_.empty()) {
        text += std::string("\r\n\r\n") + KeptFilesHeading;
        for (const std::string& path : kept_)
            text += "\r\n" + DisplayPath(path);
    }
    if (dataMissing_)
        text += std::string("\r\n\r\n") + DataPathNotWritten + "\r\n" + DisplayPath(dataDirectory_);
    return text;
}

void Installation::copySection(const std::vector<std::string>& names, const DestinationDirectory& directory,
                               Section section) {
    if (names.empty())
        return;
    // Told once for the whole section instead of once for each file. In the sum below, a source
    // that cannot be read has size -1 and counts as 0.
    if (!directory.isOpen()) {
        message(DirectoryFailedBefore + DisplayPath(directory.path()) + DirectoryFailedAfter + "\r\n\r\n" +
                    SystemErrorText(directory.error()),
                CaptionError, MessageIcon::Stop);
        incomplete_ = true;
        // The bar still moves over what this directory would have taken.
        for (const std::string& name : names)
            if (IsPlainFileName(name))
                copied_ += std::max<std::int64_t>(0, ProbeSource(distribution_ + name).size);
        setDone(copied_);
        return;
    }
    for (const std::string& name : names)
        copyFile(name, directory, section);
}

void Installation::copyFile(const std::string& name, const DestinationDirectory& directory, Section section) {
    const std::string source = distribution_ + name;
    // A name that is not plain is never looked up on disk. The default SourceFile has size -1 and
    // exists false, so such a name is reported as a missing file.
    const SourceFile file = IsPlainFileName(name) ? ProbeSource(source) : SourceFile{};
    // Shared by the two places where a source can fail: the probe beforehand and the copy itself,
    // which may still find it unreadable.
    const auto unreadable = [&](int error) {
        message(UnreadableBefore + DisplayPath(source) + UnreadableAfter + "\r\n\r\n" + SystemErrorText(error),
                CaptionError, MessageIcon::Stop);
        incomplete_ = true;
    };
    if (file.size < 0) {
        if (file.exists)
            unreadable(file.error);
        else
            message(DisplayPath(source), CaptionMissingFile, MessageIcon::Stop);
        incomplete_ = true;
        return;
    }
    const std::string destination = directory.path() + name;
    // Asks holds rather than holdsFile, so that a link or a directory under the name also counts
    // as something already there.
    if (directory.holds(name)) {
        // Data and the settings file are the user's: never replaced.
        const bool userFile =
            section == Section::Data || (section == Section::Settings && name == description_.settingsFileName);
        const bool replace =
            !userFile && CurrentUserInteraction().ShowMessage(
                             {OverwriteBefore + DisplayPath(destination) + OverwriteAfter, CaptionWarning,
                              MessageIcon::Question, MessageButtons::YesNo, owner_}) == MessageAnswer::Yes;
        if (!replace) {
            // Only the user's own files go into the summary. An overwrite the user declined is not
            // listed there, and neither case makes the run incomplete.
            if (userFile)
                kept_.push_back(destination);
            // A file passed over still adds its size, so that the bar moves on as if it had been
            // copied.
            copied_ += file.size;
            setDone(copied_);
            return;
        }
    }
    const CopyMode mode = section == Section::Program ? CopyMode::AsSource : CopyMode::OwnerOnly;
    // CopyInto counts within this one file, and copied_ is the total before it: with 30000 bytes
    // done and 10000 of this file copied, 40000 is reported.
    const CopyOutcome outcome =
        CopyInto(source, directory, name, mode, [this](std::int64_t bytes) { setDone(copied_ + bytes); });
    if (outcome.result == CopyResult::SourceUnreadable) {
        unreadable(outcome.error);
        return;
    }
    // No return here: the size is still added below, so the bar moves past a file that could not
    // be written.
    if (outcome.result == CopyResult::WriteFailed) {
        message(CopyFailedBefore + DisplayPath(destination) + CopyFailedAfter + "\r\n\r\n" +
                    SystemErrorText(outcome.error),
                CaptionError, MessageIcon::Stop);
        incomplete_ = true;
    }
    copied_ += file.size;
    setDone(copied_);
}

// holdsFile follows links, so a data file that is a link to a regular file counts as present. A
// single name that is missing or not plain makes the answer false.
bool Installation::dataInPlace(const DestinationDirectory& directory) const {
    if (!directory.isOpen())
        return false;
    for (const std::string& name : description_.dataFiles)
        if (!IsPlainFileName(name) || !directory.holdsFile(name))
            return false;
    return true;
}

void Installation::writeDataDirectory(const std::string& settingsDirectory) {
    const std::string& name = description_.settingsFileName;
    // The name comes from the description and is appended to the settings directory, so it has to
    // be plain to stay within that directory.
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
    // Into the settings directory the user gave, where the distribution's
    // default settings were copied, so they stay one file.
    const ProfileFile settings(settingsDirectory + name);
    // The path goes in with its closing '/', the same string that was measured against the limit
    // above.
    if (!SettingsFile::WriteString(settings, "OPTIONEN", "DATENPFAD", dataDirectory_)) {
        message(std::string(SettingsWriteFailed) + "\r\n\r\n" + DisplayPath(settings.Path()), CaptionError,
                MessageIcon::Stop);
        incomplete_ = true;
    }
}

// Works in three steps: collect the full paths of the items, settle any entries of an earlier
// installation, then send the whole group to the shell as one text. A description without items
// creates no group and is no failure.
void Installation::createGroup() {
    if (description_.groupItems.empty())
        return;
    XdgMenuShell shell;
    // Reads the shell when it is called, so it shows the path and error of the step that has just
    // failed; without a path the general text stands alone.
    const auto menuFailed = [&] {
        std::string text = MenuFailed;
        if (!shell.failedPath().empty())
            text += "\r\n\r\n" + DisplayPath(shell.failedPath()) + "\r\n\r\n" + SystemErrorText(shell.error());
        message(text, CaptionError, MessageIcon::Exclamation);
        incomplete_ = true;
    };
    if (!shell.Connect()) {
        menuFailed();
        return;
    }
    std::vector<std::string> items;
    // An item whose name is not plain is told and left out; the group is still made from the
    // others.
    for (const std::string& item : description_.groupItems) {
        if (IsPlainFileName(item)) {
            items.push_back(programDirectory_ + item);
        } else {
            message(DisplayPath(item), CaptionMissingFile, MessageIcon::Stop);
            incomplete_ = true;
        }
    }
    // An entry of the same id from an installation elsewhere: replaced only
    // when the user agrees, and then with all of that installation's entries.
    for (const std::string& item : items) {
        // An entry that leads back to this same program directory needs no question, so installing
        // again over the same place replaces its own entries silently.
        const std::string earlier = EntryDirectory(shell.EntryPath(item));
        if (earlier.empty() || comparable(earlier) == comparable(programDirectory_))
            continue;
        const MessageAnswer answer = CurrentUserInteraction().ShowMessage(
            {ReplaceEarlierBefore + DisplayPath(earlier) + ReplaceEarlierAfter, CaptionMessage, MessageIcon::Question,
             MessageButtons::YesNo, owner_});
        // Declining leaves the earlier entries alone and creates no group. menuFiles_ stays empty,
        // and the run is not marked incomplete by this.
        if (answer != MessageAnswer::Yes)
            return;
        // The record is read first, because it is what RemoveMenuFiles works from, and written
        // back to the earlier directory afterwards. Without a record nothing is removed here.
        if (std::optional<InstallationRecord> record = ReadInstallationRecord(earlier)) {
            RemoveMenuFiles(earlier, *record);
            WriteInstallationRecord(earlier, *record);
        }
        // The user is asked about one earlier installation at most; the items after it are not
        // looked up.
        break;
    }
    // The text is empty when the group name or a path holds a control character. Execute is then
    // not called, and the failure is told below.
    const std::optional<std::string> text = BuildGroupCommandText(description_.groupName, items);
    const bool written = text && shell.Execute(*text);
    // Taken over even when Execute failed, so that entries written before the failure get into the
    // record too.
    menuFiles_ = shell.writtenFiles();
    if (!written)
        menuFailed();
}

void Installation::writeRecord(const DestinationDirectory& program) {
    if (!program.isOpen())
        return;
    // Starts from the record already there, so entries of earlier runs remain. add puts in only
    // what is new, and installing twice does not list a file twice.
    InstallationRecord record = ReadInstallationRecord(programDirectory_).value_or(InstallationRecord{});
    const auto add = [](std::vector<std::string>& list, const std::string& entry) {
        if (std::find(list.begin(), list.end(), entry) == list.end())
            list.push_back(entry);
    };
    // Goes by what is present, not by what was copied in this run: a program file the user chose
    // not to overwrite is recorded as well.
    for (const std::string& name : description_.programFiles)
        if (IsPlainFileName(name) && program.holds(name))
            add(record.programFiles, name);
    for (const std::string& path : menuFiles_)
        add(record.menuFiles, path);
    // With nothing to list, no record is written.
    if (!record.programFiles.empty() || !record.menuFiles.empty())
        WriteInstallationRecord(programDirectory_, record);
}

} // namespace orvita::setup
