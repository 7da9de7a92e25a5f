#include "printing/Printing.h"

#include "database/TableSet.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "printing/AddressListPrint.h"
#include "printing/EnvelopeDialog.h"
#include "printing/ListSetupDialog.h"
#include "printing/PrintListDialog.h"
#include "printing/Printer.h"

namespace orvita {
namespace {

void printList(MainFrame& frame, Printer& printer) {
    if (!frame.requireOpenDatabase())
        return;
    const ListChoice choice = askListChoice(&frame);
    if (choice == ListChoice::Cancelled)
        return;
    AddressTable& table = *addressTable();
    // The windows keep their place in the table.
    const std::int32_t position = table.RecordNo();
    printAddressList(printer, table, choice == ListChoice::All);
    if (position > 0)
        table.GoToRecord(position);
}

} // namespace

void openEnvelopeDialog(std::int32_t number) {
    MainFrame* frame = MainFrame::instance();
    Printer* printer = Printer::instance();
    AddressTable* table = addressTable();
    if (!frame || !printer || !table)
        return;
    // The windows keep their place in the table.
    const std::int32_t position = table->RecordNo();
    EnvelopeDialog::run(frame, *table, number, *printer, [printer] { printer->setupPrinter(); });
    if (position > 0)
        table->GoToRecord(position);
}

void RegisterPrinting(MainFrame& frame) {
    auto* printer = new Printer(&frame);
    MainFrame* host = &frame;
    frame.setCommandHandler(Command::SelectPrinter, [printer] { printer->selectPrinter(); });
    frame.setCommandHandler(Command::SetupPrinter, [printer] { printer->setupPrinter(); });
    frame.setCommandHandler(Command::ListSetup, [host] { ListSetupDialog::run(host); });
    frame.setCommandHandler(Command::PrintAddressList, [host, printer] { printList(*host, *printer); });
}

} // namespace orvita
