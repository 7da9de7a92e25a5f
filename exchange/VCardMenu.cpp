/*
 * Connects the vCard export and import to the menu and to files handed to the program. Both passes
 * walk the one open address table and so move its current record; the record number is noted
 * before the first walk and gone back to afterwards. An import writes the new addresses through,
 * has the windows reread them and then offers the birthdays from the same file as appointments.
 */
#include "exchange/VCardMenu.h"

#include "database/PeriodicFile.h"
#include "database/TableSet.h"
#include "exchange/ProgressWindow.h"
#include "exchange/core/VCardBirthdays.h"
#include "exchange/core/VCardExport.h"
#include "exchange/core/VCardImport.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "platform/SystemError.h"
#include "util/NumberText.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace orvita {

namespace {

// Stops at the first marked record and leaves the table there, or past the end without one; the
// caller has to restore the position.
bool anyMarked(AddressTable& table) {
    for (bool live = table.First(); live; live = table.Next())
        if (table.IsMarked())
            return true;
    return false;
}

void exportVCards(MainFrame& frame) {
    if (!frame.requireOpenDatabase())
        return;
    AddressTable& table = *addressTable();
    // Taken before anyMarked moves the table; a number that is not above 0 is not gone back to.
    const std::int32_t position = table.RecordNo();
    VCardExportOptions options;
    if (anyMarked(table)) {
        const MessageAnswer answer = askYesNoCancel(&frame, "Nur die markierten Adressen exportieren?");
        if (answer == MessageAnswer::Cancel) {
            if (position > 0)
                table.GoToRecord(position);
            return;
        }
        options.onlyMarked = answer == MessageAnswer::Yes;
    }
    std::string path =
        CurrentUserInteraction().ChooseSaveFile("vCard-Export", "ADRESSEN.vcf", "vCard-Dateien (*.vcf)", &frame);
    // A name such as "team.neu" stays as typed, since .neu already counts as its extension; "team"
    // becomes "team.vcf".
    if (!path.empty() && std::filesystem::path(path).extension().empty())
        path += ".vcf";
    VCardExportResult result;
    if (!path.empty()) {
        ProgressWindow progress(&frame);
        result = ExportVCards(table, path, options, &progress);
    }
    // Restored before the path is tested, because anyMarked has moved the table even when the save
    // dialog was cancelled.
    if (position > 0)
        table.GoToRecord(position);
    if (path.empty())
        return;
    if (!result.ok) {
        warn(&frame, ShownPath(path) + "\r\nDie Datei konnte nicht geschrieben werden (" +
                         SystemErrorText(result.error) + "); eine fr\xFChere Datei bleibt, wie sie war.");
        return;
    }
    messageBox(&frame,
               "Export beendet!\r\n\r\n" + NumberText(result.written) +
                   (result.written == 1 ? " Adresse" : " Adressen") + " als vCard 4.0 geschrieben nach\r\n" +
                   ShownPath(path),
               NoticeCaption, MessageIcon::Information, MessageButtons::Ok);
}

// The cards' birthdays as yearly appointments, when the user wants them;
// asked only when the file names any.
void offerBirthdays(MainFrame& frame, const std::string& path) {
    // Binary mode keeps the line ends as they are in the file; a file that does not open gives an
    // empty text.
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<CardBirthday> birthdays = ReadCardBirthdays(text);
    // The literal is split after \xFC because a hex escape takes in the hex digits that follow it,
    // here the b and the e.
    if (birthdays.empty() || !askYesNo(&frame, "Geburtstage als j\xE4hrliche Termine \xFC"
                                               "bernehmen?"))
        return;
    PeriodicCollection& periodic = periodicAppointments();
    const BirthdaysAdded added = AddBirthdays(periodic, birthdays, Today());
    // When saving fails, the new appointments stay in the collection in memory and the report
    // below still appears.
    if (added.added > 0 && !SavePeriodicAppointments(periodic))
        warn(&frame, ShownPath(periodic.FileName()) + "\r\nDie periodischen Termine konnten nicht gespeichert werden.");
    // An open appointment window draws its rows again, the new ones with them.
    if (added.added > 0)
        if (MdiChild* window = frame.childWindow(ChildKind::Appointment))
            window->clockTick();
    messageBox(&frame, BirthdaysReport(added), NoticeCaption, MessageIcon::Information, MessageButtons::Ok);
}

// given: a file handed to the program, named in the question; otherwise
// the file is chosen after it.
void importVCards(MainFrame& frame, const std::string& given = {}) {
    const std::string question = given.empty() ? std::string() : "vCard-Import aus\r\n" + ShownPath(given) + "\r\n\r\n";
    if (!frame.requireOpenDatabase() ||
        messageBox(&frame, question + "Sichern Sie vor Anwendung dieser Funktion alle Daten!\r\nWeiter?", "Warnung!",
                   MessageIcon::Stop, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    const std::string path = !given.empty() ? given
                                            : CurrentUserInteraction().ChooseOpenFile(
                                                  "vCard-Import", "", "vCard-Dateien (*.vcf *.VCF *.vcard)", &frame);
    if (path.empty())
        return;
    AddressTable& table = *addressTable();
    const std::int32_t position = table.RecordNo();
    VCardImportResult result;
    {
        // The block ends the progress window's life before message boxes follow.
        ProgressWindow progress(&frame);
        result = ImportVCards(table, path, &progress);
    }
    // What the report calls imported is on the disk.
    if (result.appended > 0 && !table.Sync())
        warnFailedSave(&frame, "Die importierten Adressen lassen sich nicht auf den Datentr\xE4ger schreiben!",
                       table.LastWriteStatus());
    if (position > 0)
        table.GoToRecord(position);
    // Sent after the table is back on its old record, and before the problem is looked at, since
    // cards read ahead of the problem may already be appended.
    if (result.appended > 0)
        frame.sendCommand(Command::RereadRecords);
    if (!result.problem.empty()) {
        // The problem may name the file: shown as a path, not as table text.
        const std::string problem =
            result.problem.rfind(path, 0) == 0 ? ShownPath(path) + result.problem.substr(path.size()) : result.problem;
        warn(&frame, problem);
        return;
    }
    messageBox(&frame, VCardImportReport(result), NoticeCaption,
               result.complete && result.skipped.empty() ? MessageIcon::Information : MessageIcon::Stop,
               MessageButtons::Ok);
    // Reached also after an incomplete import or skipped cards; a problem text has returned
    // earlier.
    offerBirthdays(frame, path);
}

} // namespace

void RegisterVCardCommands(MainFrame& frame) {
    MainFrame* host = &frame;
    frame.setCommandHandler(Command::VCardExport, [host] { exportVCards(*host); });
    frame.setCommandHandler(Command::VCardImport, [host] { importVCards(*host); });
    // A path given here skips the file dialog, but the backup question is still asked, with the
    // file named in it.
    frame.setFileHandler({".vcf", ".vcard"}, [host](const std::string& path) { importVCards(*host, path); });
}

} // namespace orvita
