/*
 * Ties frame commands to the dial and modem dialogs. Two of the three handlers keep the frame's
 * address, so they must not run once it is gone.
 */
#include "dialing/Dialing.h"

#include "dialing/DialDialog.h"
#include "dialing/ModemDialog.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"

namespace orvita {

void RegisterDialing(MainFrame& frame) {
    MainFrame* host = &frame;
    frame.setCommandHandler(Command::OpenDialDialog, [host] {
        if (host->requireOpenDatabase())
            DialDialog::open(host);
    });
    // Without an open dial dialog the number is dropped.
    frame.setNumberCommandHandler(Command::HandOverAddress, [](std::int32_t number) {
        if (DialDialog* dialog = DialDialog::instance())
            dialog->showAddress(number);
    });
    frame.setCommandHandler(Command::ModemOptions, [host] { ModemDialog::run(host); });
}

} // namespace orvita
