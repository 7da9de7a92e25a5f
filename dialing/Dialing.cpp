/*
 * Connects four frame commands to the dialing dialogs. The two that hand over data fill a dial
 * dialog already open and do nothing otherwise; they never open one.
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
    frame.setNumberCommandHandler(Command::HandOverAddress, [](std::int32_t number) {
        if (DialDialog* dialog = DialDialog::instance())
            dialog->showAddress(number);
    });
    frame.setTextsCommandHandler(Command::HandOverPhoneNumber, [](const std::vector<std::string>& texts) {
        DialDialog* dialog = DialDialog::instance();
        // Exactly three texts are expected, in the order name 1, name 2, number; other counts are
        // ignored.
        if (dialog && texts.size() == 3)
            dialog->showEntry(texts[0], texts[1], texts[2]);
    });
    frame.setCommandHandler(Command::ModemOptions, [host] { ModemDialog::run(host); });
}

} // namespace orvita
