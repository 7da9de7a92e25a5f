#pragma once

// Everything printing brings to the frame: the printer object (made here,
// owned by the frame), the commands that choose and set up the printer
// (Command::SelectPrinter, Command::SetupPrinter), and those of the address
// list printout (Command::ListSetup, Command::PrintAddressList).

#include <cstdint>

namespace orvita {

class MainFrame;

void RegisterPrinting(MainFrame& frame);

// "UMSCHLAGDLG" for the address with that number (-1: a new address not
// saved yet) on the program's printer; nothing without an open database.
// The address windows reach it through the opener the program hands them.
void openEnvelopeDialog(std::int32_t number);

} // namespace orvita
