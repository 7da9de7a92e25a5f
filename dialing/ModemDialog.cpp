/*
 * Lets the user edit the stored modem settings. The constructor fills the controls from the
 * settings file, settings() reads them back, and run() writes the result only after an accepted
 * dialog. The index in the port list is the port number itself, so no translation takes place
 * between list, file and device label.
 */
#include "dialing/ModemDialog.h"

#include "dialing/DialString.h"
#include "frame/DialogRunner.h"
#include "frame/Messages.h"
#include "ui_MODEMDLG.h"
#include "widgets/TextInput.h"
#include "widgets/UiText.h"

namespace orvita {

ModemDialog::ModemDialog(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::MODEMDLG>()) {
    ui_->setupUi(this);
    limitInput(*ui_->initField, static_cast<int>(InitStringLimit));
    // Items must be added in port order, because their index is what gets stored as the port.
    for (int port = 0; port < ModemPortChoices; ++port)
        ui_->portList->addItem(uiText(ModemPortName(port)));

    const ModemSettings stored = ReadModemSettings();
    // A stored port outside the list, say 9, selects "KEINE", and OK then stores 0. For the
    // prefix, whatever is not exactly the pulse prefix selects tone.
    ui_->portList->setCurrentIndex(stored.port >= 0 && stored.port < ModemPortChoices ? stored.port : NoModemPort);
    (stored.dialPrefix == PulseDialing ? ui_->pulseButton : ui_->toneButton)->setChecked(true);
    ui_->initField->setText(uiText(stored.initString));
    // The change signal is connected only below, so the label for the initial port has to be set
    // by hand.
    showDevice(ui_->portList->currentIndex());

    connect(ui_->portList, &QComboBox::currentIndexChanged, this, &ModemDialog::showDevice);
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "MODEMDLG"); });
}

ModemDialog::~ModemDialog() = default;

ModemSettings ModemDialog::settings() const {
    ModemSettings chosen;
    chosen.port = ui_->portList->currentIndex();
    chosen.dialPrefix = std::string(ui_->toneButton->isChecked() ? ToneDialing : PulseDialing);
    chosen.initString = win1252Text(*ui_->initField);
    return chosen;
}

void ModemDialog::run(QWidget* parent) {
    ModemDialog dialog(parent);
    if (runDialog(dialog) == QDialog::Accepted)
        WriteModemSettings(dialog.settings());
}

// Which device a COM name means here is set in the settings file, so the
// dialog says it.
void ModemDialog::showDevice(int port) {
    if (port >= FirstComPort && port <= LastComPort)
        ui_->deviceLabel->setText(QStringLiteral("Ger\u00e4t: ") + pathText(ModemDevicePath(port)));
    else if (port == PhoneProgramPort)
        ui_->deviceLabel->setText(uiText("W\xE4hlt \xFC"
                                         "ber das Telefonprogramm des Desktops"));
    else
        ui_->deviceLabel->clear();
}

} // namespace orvita
