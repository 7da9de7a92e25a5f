// Helper of DialDialogTest: dials COM1 = the device given, as a user who
// may not open it, and prints what the dial dialog then showed: the
// message text, its caption, whether a dial is active, and the dial
// button's text (Windows-1252), one a line. Run as root it first becomes
// the user "nobody", because root opens every device.

#include "dialing/DialDialog.h"
#include "platform/Paths.h"
#include "platform/ScriptedUserInteraction.h"
#include "tests/support/TemporaryDirectory.h"
#include "util/SettingsFile.h"
#include "widgets/ControlId.h"
#include "widgets/UiText.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <string>

using namespace orvita;

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    constexpr uid_t Nobody = 65534;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
        return 3;

    QApplication application(argc, argv);
    testing::TemporaryDirectory config;
    ScopedConfigDirectory settings(config.path());
    SettingsFile::WriteString("MODEM", "COM1", argv[1]);
    SettingsFile::WriteInt("MODEM", "COMPORT", 1);
    ScriptedUserInteraction ui;

    DialDialog dialog(nullptr);
    findControl<QLineEdit>(dialog, 101)->setText(QStringLiteral("Meier"));
    findControl<QLineEdit>(dialog, 106)->setText(QStringLiteral("0711"));
    dialog.dial();
    if (ui.Messages().size() != 1)
        return 4;
    std::string button;
    fromUiText(findControl<QPushButton>(dialog, 566)->text(), button);
    std::printf("%s\n%s\nactive %d\nbutton %s\n", ui.Messages().front().text.c_str(),
                ui.Messages().front().caption.c_str(), dialog.dialActive() ? 1 : 0, button.c_str());
    return 0;
}
