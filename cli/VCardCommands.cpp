/*
 * Moves addresses between the address table and vCard files, one command for each direction. Both
 * commands check their arguments, take the directory lock and open the table through
 * openAddresses, then leave the conversion to the exchange functions and turn the result into
 * messages and an exit code. The import can go on to a second step, which reads the same file
 * again for birthdays and stores them in the periodic appointments. That step relies on the lock
 * the command still holds.
 */
#include "cli/CliOutput.h"
#include "cli/Commands.h"
#include "cli/OpenTable.h"

#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "exchange/core/VCardBirthdays.h"
#include "exchange/core/VCardExport.h"
#include "exchange/core/VCardImport.h"
#include "platform/FileNames.h"
#include "platform/Paths.h"
#include "platform/SystemError.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace orvita::cli {

namespace {

const char* const ExportUsage = "Aufruf: orvita-cli vcard VERZ DATEI.vcf [--marked] [--version 3|4]";
const char* const ImportUsage = "Aufruf: orvita-cli import-vcard VERZ DATEI.vcf [--birthdays]";

// The address table of the data directory, locked and opened as OpenTableArgument does it.
std::unique_ptr<DbfTable> openAddresses(const std::string& directory, Access access, DataDirectoryLock& lock,
                                        std::ostream& out, std::ostream& err, int& status) {
    // OpenTableArgument expects a command's argument list, so the table's path is wrapped as a
    // list of one.
    const Arguments table = {WithClosingSlash(directory) + AddressTableName};
    return OpenTableArgument(table, 1, "", access, lock, out, err, status);
}

// The birthdays of the file as yearly appointments in the directory's
// PERTERM.STM (the lock is held); false with a message when they cannot be
// written.
bool addBirthdays(const std::string& directory, const std::string& file, std::ostream& out, std::ostream& err) {
    // Reads the whole file afresh, since the import result does not carry the birthdays. Binary
    // mode leaves the line ends as they are.
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PeriodicCollection periodic;
    const std::string dir = WithClosingSlash(directory);
    const PeriodicLoadStatus status = LoadPeriodicAppointments(ExistingOrGivenName(dir + PeriodicFileName), periodic);
    // Nothing is added to a damaged file, because saving would replace its contents with the
    // little that could be loaded.
    if (status == PeriodicLoadStatus::Damaged || status == PeriodicLoadStatus::NotARegularFile) {
        err << ForTerminal(periodic.FileName())
            << Say(": besch\xE4"
                   "digt oder keine gew\xF6hnliche Datei; erst ORVITA starten, das sie pr\xFC"
                   "ft und sichert. Die Geburtstage sind nicht \xFC"
                   "bernommen.")
            << '\n';
        return false;
    }
    const BirthdaysAdded added = AddBirthdays(periodic, ReadCardBirthdays(text), Today());
    // The birthdays are so far only in memory. When none is new, the file is not written at all.
    if (added.added > 0 && !SavePeriodicAppointments(periodic)) {
        err << ForTerminal(periodic.FileName())
            << Say(": l\xE4sst sich nicht schreiben; die Geburtstage sind nicht \xFC"
                   "bernommen.")
            << '\n';
        return false;
    }
    std::string report = BirthdaysReport(added);
    // Turns CR LF into LF: in "a\r\nb" the CR at position 1 is erased and the search goes on from
    // the LF that moved there.
    for (std::size_t at = report.find("\r\n"); at != std::string::npos; at = report.find("\r\n", at))
        report.erase(at, 1);
    (added.full ? err : out) << Say(report) << '\n';
    // A full collection counts as a failure, although the birthdays that still fitted have been
    // saved by then.
    return !added.full;
}

} // namespace

// vcard DIR FILE [--marked] [--version 3|4]: every live address (or the
// marked ones) as vCards, in record order.
int RunVCard(const Arguments& args, std::ostream& out, std::ostream& err) {
    VCardExportOptions options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--marked") {
            options.onlyMarked = true;
        } else if (args[i] == "--version" && i + 1 < args.size() && (args[i + 1] == "3" || args[i + 1] == "4")) {
            // Steps over the number so that it is not taken for a path. A "--version" without 3 or
            // 4 after it does not get here and ends as an unknown option in the next branch.
            options.version = args[++i] == "3" ? VCardVersion::V3 : VCardVersion::V4;
        } else if (args[i].rfind("--", 0) == 0) {
            err << Say(ExportUsage) << '\n';
            return ExitUsage;
        } else {
            positional.push_back(args[i]);
        }
    }
    // The directory must exist already; the second argument is the file to write and need not.
    if (positional.size() != 2 || !std::filesystem::is_directory(positional[0])) {
        err << Say(ExportUsage) << '\n';
        return ExitUsage;
    }
    // The engine's messages are counted, and the exit code at the end is a failure if there was
    // one, even though the file was written.
    EngineMessagePrinter messages(err);
    DataDirectoryLock lock;
    int status = ExitOk;
    // On failure status holds the exit code to return. Reading access is enough, as the export
    // changes no address.
    auto table = openAddresses(positional[0], Access::Read, lock, out, err, status);
    if (!table)
        return status;
    const VCardExportResult result = ExportVCards(*table, positional[1], options);
    if (!result.ok) {
        err << ForTerminal(positional[1])
            << Say(": die Datei konnte nicht geschrieben werden (" + SystemErrorText(result.error) +
                   "); eine fr\xFChere Datei bleibt, wie sie war.")
            << '\n';
        return ExitFailed;
    }
    // The + operators bind before <<, so the line is put together as one string first. One address
    // gives "1 Adresse", none gives "0 Adressen".
    out << ForTerminal(std::to_string(result.written) + (result.written == 1 ? " Adresse" : " Adressen")) +
               Say(" als vCard ") + (options.version == VCardVersion::V3 ? "3.0" : "4.0") + Say(" nach ") +
               ForTerminal(positional[1]) + Say(" geschrieben")
        << '\n';
    return messages.Count() == 0 ? ExitOk : ExitFailed;
}

// import-vcard DIR FILE [--birthdays]: every readable card as a new address;
// with --birthdays each BDAY also as a yearly appointment.
int RunImportVCard(const Arguments& given, std::ostream& out, std::ostream& err) {
    // Collects what is left once the options are taken out, so --birthdays may stand before,
    // between or after the two paths.
    Arguments args;
    bool birthdays = false;
    for (const std::string& arg : given) {
        if (arg == "--birthdays") {
            birthdays = true;
        } else if (arg.rfind("--", 0) == 0) {
            err << Say(ImportUsage) << '\n';
            return ExitUsage;
        } else {
            args.push_back(arg);
        }
    }
    if (args.size() != 2 || !std::filesystem::is_directory(args[0])) {
        err << Say(ImportUsage) << '\n';
        return ExitUsage;
    }
    EngineMessagePrinter messages(err);
    DataDirectoryLock lock;
    int status = ExitOk;
    auto table = openAddresses(args[0], Access::Write, lock, out, err, status);
    if (!table)
        return status;
    const VCardImportResult result = ImportVCards(*table, args[1]);
    // Appended addresses must have reached the disk before success is reported. If that fails, the
    // command ends here and the birthdays are not touched.
    if (result.appended > 0 && !table->Sync()) {
        err << About(table->FileName(),
                     "die importierten Adressen lassen sich nicht auf den Datentr\xE4ger schreiben (" +
                         SystemErrorText(table->LastWriteStatus()) + ")")
            << '\n';
        return ExitFailed;
    }
    // The table is finished with before the birthdays are handled; the lock stays until the
    // function returns.
    table->Close();
    // The report may name the file: its path is the file system's bytes.
    std::string report = MixedTextToUtf8(VCardImportReport(result));
    for (std::size_t at = report.find("\r\n"); at != std::string::npos; at = report.find("\r\n", at))
        report.erase(at, 1);
    // A problem with the import as a whole ends the command before the birthdays. Skipped cards or
    // an incomplete import do not: their report goes to err and the run continues.
    if (!result.problem.empty()) {
        err << ForTerminal(report) << '\n';
        return ExitFailed;
    }
    (result.complete && result.skipped.empty() ? out : err) << ForTerminal(report, LineBreaks::Keep) << '\n';
    // Without --birthdays the step counts as done and addBirthdays is not called. With it, the
    // step also runs after a partial import, as it reads the cards from the file and not from the
    // table.
    const bool birthdaysTaken = !birthdays || addBirthdays(args[0], args[1], out, err);
    // Success needs a complete import without skipped cards, the birthdays stored if asked for,
    // and no engine message. A failure code therefore does not mean that nothing was imported.
    return result.complete && result.skipped.empty() && birthdaysTaken && messages.Count() == 0 ? ExitOk : ExitFailed;
}

} // namespace orvita::cli
