#pragma once

// "MODEMDLG" ("Modem Einstellungen"): "&Schnittstelle:" (101: "KEINE",
// "COM1".."COM4", "Telefonprogramm"), "&Gerät:" (the device of the chosen
// COM port: the serial ports this machine has, or a typed path),
// "&Initstring:" (102, at most 39 characters), "A&mtsholung:", "&Eigene
// Landeskennzahl:", "Aus&landsvorwahl:", "&Tonwahl" (103) or "&Pulswahl"
// (104), "&Ok" (1), "&Abbrechen" (2), help (704). OK checks the dial plan,
// then writes COMPORT, the device, Waehlverfahren, INITSTRING and the dial
// plan. A dial prefix edited by hand in the settings file ("ATX3DT") stays
// as it is unless the user picks the other dialing method.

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
    // The device typed or chosen for the COM port.
    std::string devicePath() const;

    void accept() override;

    // Runs the dialog modally; OK stores the settings.
    static void run(QWidget* parent);

private:
    void showDevice(int port);
    void describeDevice();

    std::unique_ptr<Ui::MODEMDLG> ui_;
    std::string storedPrefix_;
    bool storedTone_ = false;
};

} // namespace orvita
