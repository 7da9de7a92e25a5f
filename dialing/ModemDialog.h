#pragma once

// "MODEMDLG" ("Modem Einstellungen"): "&Schnittstelle:" (101: "KEINE",
// "COM1".."COM4", "Telefonprogramm"), "&Initstring:" (102, at most 39
// characters), "&Tonwahl" (103) or "&Pulswahl" (104), "&Ok" (1),
// "&Abbrechen" (2), help (704). Under the port it shows the device that
// port stands for. OK writes COMPORT, Waehlverfahren and INITSTRING.

#include "dialing/ModemSettings.h"

#include <QDialog>

#include <memory>

namespace Ui {
class MODEMDLG;
}

namespace orvita {

class ModemDialog : public QDialog {
    Q_OBJECT
public:
    explicit ModemDialog(QWidget* parent);
    ~ModemDialog() override;

    // What the controls hold now.
    ModemSettings settings() const;

    // Runs the dialog modally; OK stores the settings.
    static void run(QWidget* parent);

private:
    void showDevice(int port);

    std::unique_ptr<Ui::MODEMDLG> ui_;
};

} // namespace orvita
