#pragma once

// Everything printing brings to the frame: the printer object (made here,
// owned by the frame), the commands that choose and set up the printer
// (Command::SelectPrinter, Command::SetupPrinter), and those of the address
// list printout (Command::ListSetup, Command::PrintAddressList).

namespace orvita {

class MainFrame;

void RegisterPrinting(MainFrame& frame);

} // namespace orvita
