#include "printing/Printing.h"

#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "printing/Printer.h"

namespace orvita {

void RegisterPrinting(MainFrame& frame) {
    auto* printer = new Printer(&frame);
    frame.setCommandHandler(Command::SelectPrinter, [printer] { printer->selectPrinter(); });
    frame.setCommandHandler(Command::SetupPrinter, [printer] { printer->setupPrinter(); });
}

} // namespace orvita
