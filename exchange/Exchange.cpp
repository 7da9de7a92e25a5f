/*
 * Binds the exchange commands of the main frame to their dialogs. Most handlers go through
 * overAddresses, which needs an open database, lends the address table to a pass, puts the table
 * back on its record and has the windows reread if the pass returns true. RegisterExchange only
 * stores the handlers; the work happens when a command arrives.
 */
#include "exchange/Exchange.h"

#include "database/TableSet.h"
#include "exchange/ImportDialog.h"
#include "exchange/MailMergeDialog.h"
#include "exchange/ProgressWindow.h"
#include "exchange/QueryDialog.h"
#include "exchange/VCardMenu.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"

#include <functional>

namespace orvita {
namespace {

// Runs a pass over the address table; the windows keep their place in it and
// show the marks afterwards.
void overAddresses(MainFrame& frame, const std::function<bool(AddressTable&)>& pass) {
    // Must come before addressTable() is dereferenced.
    if (!frame.requireOpenDatabase())
        return;
    AddressTable& table = *addressTable();
    const std::int32_t position = table.RecordNo();
    const bool changed = pass(table);
    // The pass may leave the table on another record. With no positive position there is none to
    // go back to.
    if (position > 0)
        table.GoToRecord(position);
    if (changed)
        frame.sendCommand(Command::RereadRecords);
}

void clearMarks(MainFrame& frame) {
    if (!frame.requireOpenDatabase() || !askYesNo(&frame, "Letzte Abfrage verwerfen?"))
        return;
    overAddresses(frame, [&frame](AddressTable& table) {
        ProgressWindow progress(&frame);
        // Sync() runs only if all marks were cleared; either failure gives the same warning.
        if (!ClearAllMarks(table, &progress) || !table.Sync())
            warn(&frame, "Die Markierungen konnten nicht alle aufgehoben werden (Fehler beim Schreiben der Tabelle).");
        // True even after a failure, as some marks may already be gone and the windows must show
        // that.
        return true;
    });
}

} // namespace

void RegisterExchange(MainFrame& frame) {
    // The stored handlers keep this pointer, so the frame must still exist whenever one runs.
    MainFrame* host = &frame;
    frame.setCommandHandler(Command::Query, [host] {
        overAddresses(*host, [host](AddressTable& table) { return QueryDialog::run(host, table); });
    });
    frame.setCommandHandler(Command::ClearQuery, [host] { clearMarks(*host); });
    frame.setCommandHandler(Command::MailMerge, [host] {
        overAddresses(*host, [host](AddressTable& table) {
            MailMergeDialog::run(host, table);
            // The dialog's own result is dropped, so no reread is sent.
            return false;
        });
    });
    frame.setCommandHandler(Command::Import, [host] {
        if (!host->requireOpenDatabase() ||
            messageBox(host, "Sichern Sie vor Anwendung dieser Funktion alle Daten!\r\nWeiter?", "Warnung!",
                       MessageIcon::Stop, MessageButtons::YesNo) != MessageAnswer::Yes)
            return;
        overAddresses(*host, [host](AddressTable& table) { return ImportDialog::run(host, table); });
    });
    RegisterVCardCommands(frame);
}

} // namespace orvita
