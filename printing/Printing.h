#pragma once

// Everything printing brings to the frame: the printer object (made here,
// owned by the frame), the commands that choose and set up the printer
// (Command::SelectPrinter, Command::SetupPrinter), and those of the address
// list printout (Command::ListSetup, Command::PrintAddressList), envelopes
// and labels for the marked addresses (Command::EnvelopesForMarked;
// Command::PrintLabels through "ETIKETTENDLG"),
// and the appointment printouts (Command::PrintAppointments). Every printout
// shows its print preview first.

#include "util/Dates.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace orvita {

class MainFrame;

void RegisterPrinting(MainFrame& frame);

// "UMSCHLAGDLG" for the address with that number (-1: a new address not
// saved yet) on the program's printer; nothing without an open database.
// The address windows reach it through the opener the program hands them.
void openEnvelopeDialog(std::int32_t number);

// The day the appointment window's calendar shows, nullopt while no such
// window is open. The program hands it over, so that printing knows no
// window; the appointment printouts start from it (else from today).
using AppointmentDaySource = std::function<std::optional<DayNumber>()>;
void setAppointmentDaySource(AppointmentDaySource source);

} // namespace orvita
