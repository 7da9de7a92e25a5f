#pragma once

// Everything dialing brings to the frame: Command::OpenDialDialog opens the
// dial dialog (on an open database), Command::HandOverAddress fills it from
// an address number, Command::HandOverPhoneNumber from the names and number a
// window shows, Command::ModemOptions runs "MODEMDLG".

namespace orvita {

class MainFrame;

void RegisterDialing(MainFrame& frame);

} // namespace orvita
