#include "exchange/VCardMenu.h"

#include "database/TableSet.h"
#include "exchange/ProgressWindow.h"
#include "exchange/core/VCardExport.h"
#include "exchange/core/VCardImport.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "platform/SystemError.h"
#include "util/NumberText.h"

#include <cstring>
#include <filesystem>

namespace orvita {

namespace {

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
        userInteraction().chooseSaveFile("vCard-Export", "ADRESSEN.vcf", "vCard-Dateien (*.vcf)", &frame);
    if (!path.empty() && std::filesystem::path(path).extension().empty())
        path += ".vcf";
    VCardExportResult result;
    if (!path.empty()) {
        ProgressWindow progress(&frame);
        result = ExportVCards(table, path, options, &progress);
    }
    if (position > 0)
        table.GoToRecord(position);
    if (path.empty())
        return;
    if (!result.ok) {
        warn(&frame, shownPath(path) + "\r\nDie Datei konnte nicht geschrieben werden (" +
                         SystemErrorText(result.error) + "); eine fr\xFChere Datei bleibt, wie sie war.");
        return;
    }
    messageBox(&frame,
               "Export beendet!\r\n\r\n" + NumberText(result.written) +
                   (result.written == 1 ? " Adresse" : " Adressen") + " als vCard 4.0 geschrieben nach\r\n" +
                   shownPath(path),
               NoticeCaption, MessageIcon::Information, MessageButtons::Ok);
}

// given: a file handed to the program, named in the question; otherwise
// the file is chosen after it.
void importVCards(MainFrame& frame, const std::string& given = {}) {
    const std::string question = given.empty() ? std::string() : "vCard-Import aus\r\n" + shownPath(given) + "\r\n\r\n";
    if (!frame.requireOpenDatabase() ||
        messageBox(&frame, question + "Sichern Sie vor Anwendung dieser Funktion alle Daten!\r\nWeiter?", "Warnung!",
                   MessageIcon::Stop, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    const std::string path =
        !given.empty()
            ? given
            : userInteraction().chooseOpenFile("vCard-Import", "", "vCard-Dateien (*.vcf *.VCF *.vcard)", &frame);
    if (path.empty())
        return;
    AddressTable& table = *addressTable();
    const std::int32_t position = table.RecordNo();
    VCardImportResult result;
    {
        ProgressWindow progress(&frame);
        result = ImportVCards(table, path, &progress);
    }
    if (position > 0)
        table.GoToRecord(position);
    if (result.appended > 0)
        frame.sendCommand(Command::RereadRecords);
    if (!result.problem.empty()) {
        // The problem may name the file: shown as a path, not as table text.
        const std::string problem =
            result.problem.rfind(path, 0) == 0 ? shownPath(path) + result.problem.substr(path.size()) : result.problem;
        warn(&frame, problem);
        return;
    }
    messageBox(&frame, VCardImportReport(result), NoticeCaption,
               result.complete && result.skipped.empty() ? MessageIcon::Information : MessageIcon::Stop,
               MessageButtons::Ok);
}

} // namespace

void RegisterVCardCommands(MainFrame& frame) {
    MainFrame* host = &frame;
    frame.setCommandHandler(Command::VCardExport, [host] { exportVCards(*host); });
    frame.setCommandHandler(Command::VCardImport, [host] { importVCards(*host); });
    frame.setFileHandler({".vcf", ".vcard"}, [host](const std::string& path) { importVCards(*host, path); });
}

} // namespace orvita
