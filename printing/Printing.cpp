/*
 * Connects the frame's print commands to the printouts. RegisterPrinting makes the Printer and
 * gives each command its handler; the handlers for the printouts first require an open database,
 * then read or ask for the settings, gather records or address texts and pass a drawing callback
 * to PrintWithPreview. The tables are shared with the program's windows through their current
 * record, so printList, printAppointmentsOf, markedRecords and openEnvelopeDialog note RecordNo
 * first and go back afterwards. The day source is kept between commands and read anew for each
 * appointment printout.
 */
#include "printing/Printing.h"

#include "database/TableSet.h"
#include "frame/Commands.h"
#include "frame/DialogRunner.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "printing/AddressListPrint.h"
#include "printing/AppointmentPrint.h"
#include "printing/AppointmentPrintDialog.h"
#include "printing/EnvelopeDialog.h"
#include "printing/LabelDialog.h"
#include "printing/LabelSheet.h"
#include "printing/ListSetupDialog.h"
#include "printing/PrintListDialog.h"
#include "printing/PrintPreview.h"
#include "printing/Printer.h"

#include <memory>

namespace orvita {
namespace {

// A function-local static, built on first use, so no order of static initialisation matters. It is
// returned by reference so that setAppointmentDaySource can replace it; until then it is an empty
// function, which must be tested before a call.
AppointmentDaySource& appointmentDaySource() {
    static AppointmentDaySource source;
    return source;
}

void printList(MainFrame& frame, Printer& printer) {
    if (!frame.requireOpenDatabase())
        return;
    const ListChoice choice = AskListChoice(&frame);
    if (choice == ListChoice::Cancelled)
        return;
    const ListLayout layout = ReadListLayout();
    // The check gives the text of the question, empty when the list fits, so the box appears only
    // for a list that is too wide. Anything but Yes drops the printout.
    if (const std::string wider = ListWiderThanPage(layout, printer.pageWidthMm());
        !wider.empty() &&
        messageBox(&frame, wider, ProgramCaption, MessageIcon::Question, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // Relies on requireOpenDatabase above: the pointer is dereferenced without a test of its own.
    AddressTable& table = *addressTable();
    // The windows keep their place in the table.
    const std::int32_t position = table.RecordNo();
    const std::vector<std::int32_t> records = ListedRecords(table, choice == ListChoice::All);
    // The callback holds locals by reference, so it may run only until PrintWithPreview returns;
    // restoring the cursor afterwards relies on that too.
    PrintWithPreview(&frame, printer, [&](PrintJob& job) { printAddressList(job, table, records, layout); });
    if (position > 0)
        table.GoToRecord(position);
}

// The choice lives as long as the program; each command starts it again on
// the window's day.
void printAppointmentsOf(MainFrame& frame, Printer& printer, AppointmentPrintChoice& choice) {
    if (!frame.requireOpenDatabase())
        return;
    // Tested separately: an open database alone is not taken to mean that this table is there.
    AppointmentTable* table = appointmentTable();
    if (!table)
        return;
    // Stays empty when no source was set or when the source has no day to give; both cases fall
    // back to today.
    std::optional<DayNumber> shown;
    if (appointmentDaySource())
        shown = appointmentDaySource()();
    // Both ends get the same day, so the dialog begins with a single day whatever range was chosen
    // last time. The rest of the choice is left as it stands.
    choice.firstDay = choice.lastDay = shown.value_or(Today());
    if (!AppointmentPrintDialog::run(&frame, choice))
        return;
    // The appointment window keeps its place in the table.
    const std::int32_t position = table->RecordNo();
    PrintWithPreview(&frame, printer,
                     [&](PrintJob& job) { printAppointments(job, *table, periodicAppointments(), choice); });
    if (position > 0)
        table->GoToRecord(position);
}

// The marked addresses in the list's order; the cursor is put back. Says
// so and gives none when no address is marked.
std::vector<std::int32_t> markedRecords(MainFrame& frame, AddressTable& table) {
    const std::int32_t position = table.RecordNo();
    std::vector<std::int32_t> records = ListedRecords(table, false);
    // Put back before the message box opens, so the table already stands at its former record
    // while the user reads it.
    if (position > 0)
        table.GoToRecord(position);
    if (records.empty())
        messageBox(&frame, NoAddressMarked, ProgramCaption, MessageIcon::Information, MessageButtons::Ok);
    return records;
}

// The recipient blocks of the marked addresses; none (and said why) when no
// address is marked or none has anything to address.
std::vector<std::string> markedRecipients(MainFrame& frame, std::size_t& skipped) {
    AddressTable& table = *addressTable();
    const std::vector<std::int32_t> records = markedRecords(frame, table);
    if (records.empty())
        return {};
    std::vector<std::string> blocks = EnvelopeRecipients(table, records);
    // An address with nothing to address gives no block, so 12 marked addresses and 10 blocks make
    // skipped 2. The subtraction is unsigned and needs at most one block for each record. On the
    // earlier return skipped is not set, so callers start it at 0.
    skipped = records.size() - blocks.size();
    if (blocks.empty())
        messageBox(&frame, NothingToAddressOnMarked, ProgramCaption, MessageIcon::Information, MessageButtons::Ok);
    return blocks;
}

void tellSkipped(MainFrame& frame, std::size_t skipped) {
    if (const std::string note = SkippedAddressesNote(skipped); !note.empty())
        messageBox(&frame, note, ProgramCaption, MessageIcon::Information, MessageButtons::Ok);
}

void printEnvelopesForMarked(MainFrame& frame, Printer& printer) {
    if (!frame.requireOpenDatabase())
        return;
    EnvelopeContent content = ReadEnvelopeContent(*addressTable(), 0);
    // Checked before the marked addresses are gathered, so a bad position ends the command without
    // a search through the table.
    if (const std::string problem = EnvelopePositionProblem(content.format); !problem.empty()) {
        messageBox(&frame, problem, ProgramCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    std::size_t skipped = 0;
    const std::vector<std::string> recipients = markedRecipients(frame, skipped);
    if (recipients.empty())
        return;
    // The preview shows how many envelopes there are before any is printed.
    PrintWithPreview(&frame, printer, [&](PrintJob& job) { PrintEnvelopes(job, content, recipients); });
    // Told once the preview has returned, whether or not anything was printed from it.
    tellSkipped(frame, skipped);
}

void printLabelsForMarked(MainFrame& frame, Printer& printer) {
    if (!frame.requireOpenDatabase())
        return;
    std::size_t skipped = 0;
    const std::vector<std::string> blocks = markedRecipients(frame, skipped);
    if (blocks.empty())
        return;
    // The dialog gets the number of blocks, not of marked addresses. It must outlive the preview,
    // because the callback reads the sheet, first label and font from it.
    LabelDialog dialog(blocks.size(), &frame);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    PrintWithPreview(&frame, printer, [&](PrintJob& job) {
        PrintAddressLabels(job, dialog.sheet(), dialog.firstLabel(), blocks, dialog.font());
    });
    tellSkipped(frame, skipped);
}

} // namespace

// A later call replaces the earlier source; an empty one makes the appointment printouts start
// from today.
void setAppointmentDaySource(AppointmentDaySource source) { appointmentDaySource() = std::move(source); }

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
    // The frame is the owner, and it also holds the handlers below, which is why they can keep
    // plain pointers to the printer and the frame.
    auto* printer = new Printer(&frame);
    MainFrame* host = &frame;
    frame.setCommandHandler(Command::SelectPrinter, [printer] { printer->selectPrinter(); });
    frame.setCommandHandler(Command::SetupPrinter, [printer] { printer->setupPrinter(); });
    frame.setCommandHandler(Command::ListSetup, [host] { ListSetupDialog::run(host); });
    frame.setCommandHandler(Command::PrintAddressList, [host, printer] { printList(*host, *printer); });
    frame.setCommandHandler(Command::EnvelopesForMarked, [host, printer] { printEnvelopesForMarked(*host, *printer); });
    frame.setCommandHandler(Command::PrintLabels, [host, printer] { printLabelsForMarked(*host, *printer); });
    // The handler's copy of the pointer keeps the choice alive after this function returns, so one
    // appointment printout can begin with the settings of the one before.
    auto choice = std::make_shared<AppointmentPrintChoice>();
    frame.setCommandHandler(Command::PrintAppointments,
                            [host, printer, choice] { printAppointmentsOf(*host, *printer, *choice); });
}

} // namespace orvita
