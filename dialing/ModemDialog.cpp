/*
 * Lets the user edit the modem settings and the device behind each COM port. The constructor fills
 * the widgets from the stored settings, accept() keeps the dialog open until the entries are
 * valid, and run() alone writes them back. The index in the port list is the stored port number
 * itself, and changing it makes showDevice() and describeDevice() refresh the device part.
 */
#include "dialing/ModemDialog.h"

#include "dialing/DialString.h"
#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "ui_MODEMDLG.h"
#include "widgets/TextInput.h"
#include "widgets/UiText.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

namespace orvita {
namespace {

// Empty text passes too. The country code may thus be left empty, and then no number counts as one
// of the own country; accept() tests the international prefix for emptiness separately.
bool isDigits(const std::string& text) { return text.find_first_not_of("0123456789") == std::string::npos; }

// The serial ports the system has, modems on USB first.
QList<QSerialPortInfo> systemPorts() {
    QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    // The stable sort keeps the system's order within the USB ports and within the rest.
    std::stable_sort(ports.begin(), ports.end(), [](const QSerialPortInfo& a, const QSerialPortInfo& b) {
        return a.hasVendorIdentifier() && !b.hasVendorIdentifier();
    });
    return ports;
} // namespace

} // namespace

ModemDialog::ModemDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::MODEMDLG>()) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    LimitInput(*ui_->initField, static_cast<int>(InitStringLimit));
    // The names must be added in rising order from 0, because settings() takes the list index as
    // the port number.
    for (int port = 0; port < ModemPortChoices; ++port)
        ui_->portList->addItem(uiText(ModemPortName(port)));
    for (const QSerialPortInfo& port : systemPorts())
        ui_->deviceList->addItem(port.systemLocation());

    const ModemSettings stored = ReadModemSettings();
    storedPrefix_ = stored.dialPrefix;
    // Any stored prefix other than the pulse one shows as tone. Both values are kept so that
    // settings() can tell whether the user switched the button.
    storedTone_ = stored.dialPrefix != PulseDialing;
    // A stored port outside the list is shown as no modem.
    ui_->portList->setCurrentIndex(stored.port >= 0 && stored.port < ModemPortChoices ? stored.port : NoModemPort);
    (storedTone_ ? ui_->toneButton : ui_->pulseButton)->setChecked(true);
    ui_->initField->setText(uiText(stored.initString));
    ui_->outsideLineField->setText(uiText(stored.plan.outsideLine));
    ui_->countryField->setText(uiText(stored.plan.countryCode));
    ui_->internationalField->setText(uiText(stored.plan.internationalPrefix));
    // The signals are connected only below, so the first display has to be asked for here.
    showDevice(ui_->portList->currentIndex());

    connect(ui_->portList, &QComboBox::currentIndexChanged, this, &ModemDialog::showDevice);
    connect(ui_->deviceList, &QComboBox::currentTextChanged, this, &ModemDialog::describeDevice);
    // accept() is virtual, so this runs the checks in ModemDialog::accept().
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "MODEMDLG"); });
}

ModemDialog::~ModemDialog() = default;

ModemSettings ModemDialog::settings() const {
    ModemSettings chosen;
    chosen.port = ui_->portList->currentIndex();
    const bool tone = ui_->toneButton->isChecked();
    const bool customPrefix = storedPrefix_ != ToneDialing && storedPrefix_ != PulseDialing;
    // A prefix that is neither of the two standard ones survives as long as the button is
    // unchanged. With "ATX3DT" stored, tone keeps "ATX3DT", while switching to pulse gives "ATDP".
    chosen.dialPrefix =
        customPrefix && tone == storedTone_ ? storedPrefix_ : std::string(tone ? ToneDialing : PulseDialing);
    chosen.initString = Win1252Text(*ui_->initField);
    chosen.plan.outsideLine = Win1252Text(*ui_->outsideLineField);
    chosen.plan.countryCode = Win1252Text(*ui_->countryField);
    chosen.plan.internationalPrefix = Win1252Text(*ui_->internationalField);
    return chosen;
}

// Trimmed, so a field of blanks counts as empty in accept(), and in the local 8-bit encoding, as
// file paths are on the system.
std::string ModemDialog::devicePath() const {
    return ui_->deviceList->currentText().trimmed().toLocal8Bit().toStdString();
}

// The first failed check decides the message, and the dialog stays open with the entries as they
// are. A device is required only when a COM port is chosen.
void ModemDialog::accept() {
    const ModemSettings chosen = settings();
    const char* problem = nullptr;
    if (!IsDialableOutsideLine(chosen.plan.outsideLine))
        problem = "Die Amtsholung darf nur Ziffern, Kommas (Pause), *, # und W enthalten.";
    else if (!isDigits(chosen.plan.countryCode))
        problem = "Die Landeskennzahl besteht nur aus Ziffern (49 f\xFCr Deutschland).";
    else if (chosen.plan.internationalPrefix.empty() || !isDigits(chosen.plan.internationalPrefix))
        problem = "Die Auslandsvorwahl besteht aus Ziffern (00 in Europa).";
    else if (chosen.port >= FirstComPort && chosen.port <= LastComPort && devicePath().empty())
        problem = "Bitte geben Sie das Ger\xE4t des Modems an (z.B. /dev/ttyACM0).";
    if (problem) {
        messageBox(this, problem, "Warnung!", MessageIcon::Exclamation, MessageButtons::Ok);
        return;
    }
    QDialog::accept();
}

// Nothing is stored on cancel. The device path is written only for the COM port selected at the
// end; paths typed for other ports in between are not kept.
void ModemDialog::run(QWidget* parent) {
    ModemDialog dialog(parent);
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    const ModemSettings chosen = dialog.settings();
    WriteModemSettings(chosen);
    if (chosen.port >= FirstComPort && chosen.port <= LastComPort)
        WriteModemDevicePath(chosen.port, dialog.devicePath());
}

// Which device a COM name means here is set in the settings file, so the
// dialog shows it and lets the user choose another.
void ModemDialog::showDevice(int port) {
    const bool modem = port >= FirstComPort && port <= LastComPort;
    ui_->deviceList->setEnabled(modem);
    ui_->deviceList->setEditText(modem ? pathText(ModemDevicePath(port)) : QString());
    // Called explicitly because the text signal comes only when the text really changes: between
    // two ports without a device the field stays empty, yet the label may have to change.
    describeDevice();
}

// Runs at each edit of the path and asks the system for its ports anew, so a modem plugged in
// while the dialog is open is described as well.
void ModemDialog::describeDevice() {
    const int port = ui_->portList->currentIndex();
    if (port == PhoneProgramPort) {
        ui_->deviceLabel->setText(uiText("W\xE4hlt \xFC"
                                         "ber das Telefonprogramm des Desktops"));
        return;
    }
    if (port < FirstComPort || port > LastComPort) {
        ui_->deviceLabel->clear();
        return;
    }
    const QString path = ui_->deviceList->currentText().trimmed();
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (info.systemLocation() != path)
            continue;
        QString text = info.description().isEmpty() ? QStringLiteral("Serielle Schnittstelle") : info.description();
        if (!info.manufacturer().isEmpty())
            text += QStringLiteral(" (") + info.manufacturer() + QLatin1Char(')');
        ui_->deviceLabel->setText(text);
        return;
    }
    // A path that exists but is not listed under that very name, such as a symbolic link to a
    // port, gets an empty label rather than the warning.
    ui_->deviceLabel->setText(QFileInfo::exists(path) ? QString()
                                                      : uiText("Dieses Ger\xE4t ist zur Zeit nicht vorhanden."));
}

} // namespace orvita
