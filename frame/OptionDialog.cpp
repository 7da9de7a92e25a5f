/*
 * Carries display options into a dialog's controls and back out, and stores them in the settings.
 * The constructor fills the controls from the given options, options() builds a fresh structure
 * from their state, and nothing is saved until that result is passed to WriteDisplayOptions, so
 * Cancel has nothing to undo.
 */
#include "frame/OptionDialog.h"

#include "database/HolidayCalendar.h"
#include "frame/Messages.h"
#include "ui_OPTIONDLG.h"
#include "util/Holidays.h"
#include "util/SettingsFile.h"
#include "widgets/UiText.h"

namespace orvita {

OptionDialog::OptionDialog(const DisplayOptions& options, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::OPTIONDLG>()) {
    ui_->setupUi(this);
    ui_->sideBar->setChecked(options.sideBar);
    ui_->topBar->setChecked(options.topBar);
    ui_->vertical->setChecked(options.arrangement == TileArrangement::Vertical);
    ui_->horizontal->setChecked(options.arrangement == TileArrangement::Horizontal);
    // Each entry shows a name but carries the region code as its data; "keine" carries an empty
    // one, which is read back as no region.
    ui_->holidayList->addItem(QStringLiteral("keine"), QString());
    for (const HolidayRegion& region : HolidayRegions())
        ui_->holidayList->addItem(uiText(region.name), QString::fromLatin1(region.code.data(), region.code.size()));
    const int chosen = ui_->holidayList->findData(QString::fromStdString(options.holidayRegion));
    // A code that is not in the list gives -1 and falls back to "keine", so options() then reports
    // no region.
    ui_->holidayList->setCurrentIndex(chosen < 0 ? 0 : chosen);
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->helpButton, &QPushButton::clicked, this, [this] { showHelpTopic(this, "OPTIONDLG"); });
}

OptionDialog::~OptionDialog() = default;

DisplayOptions OptionDialog::options() const {
    DisplayOptions result;
    result.sideBar = ui_->sideBar->isChecked();
    result.topBar = ui_->topBar->isChecked();
    // With neither button checked this gives Vertical.
    result.arrangement = ui_->horizontal->isChecked() ? TileArrangement::Horizontal : TileArrangement::Vertical;
    result.holidayRegion = ui_->holidayList->currentData().toString().toStdString();
    return result;
}

void WriteDisplayOptions(const DisplayOptions& options) {
    SettingsFile::WriteInt("OPTIONEN", "SIDEBAR", options.sideBar ? 1 : 0);
    SettingsFile::WriteInt("OPTIONEN", "SPEEDBAR", options.topBar ? 1 : 0);
    SettingsFile::WriteInt("OPTIONEN", "FENSTERANORDNUNG", options.arrangement == TileArrangement::Horizontal ? 1 : 0);
    WriteHolidayRegion(options.holidayRegion);
}

} // namespace orvita
