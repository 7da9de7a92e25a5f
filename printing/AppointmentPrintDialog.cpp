/*
 * Asks which appointment printout to make, for which days and with which extras. The controls
 * below the kind list are created at run time and replaced whenever another kind is picked, while
 * choice_ carries the typed days from one set to the next. Member pointers to controls that a kind
 * lacks are null, and both the rebuilding and the reading of the result rely on that.
 */
#include "printing/AppointmentPrintDialog.h"

#include "frame/DialogRunner.h"
#include "ui_TERMINPRINTDLG.h"
#include "widgets/DateField.h"
#include "widgets/UiText.h"

#include <QCheckBox>
#include <QLabel>

namespace orvita {
namespace {
constexpr int ControlX = 30;
constexpr int FieldX = 90;
constexpr int FirstRowY = 105;
} // namespace

AppointmentPrintDialog::AppointmentPrintDialog(const AppointmentPrintChoice& choice, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TERMINPRINTDLG>()), choice_(choice) {
    ui_->setupUi(this);
    // Set before the signal is connected, so it cannot trigger a build; the direct call at the end
    // builds the first set.
    ui_->kindList->setCurrentIndex(AppointmentPrintChoice::Day);
    connect(ui_->kindList, &QComboBox::currentIndexChanged, this, &AppointmentPrintDialog::buildControls);
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    buildControls(AppointmentPrintChoice::Day);
}

AppointmentPrintDialog::~AppointmentPrintDialog() = default;

// Joins runTimeControls_, which decides both what the next rebuild deletes and the order of the
// Tab key.
QCheckBox* AppointmentPrintDialog::addBox(const char* name, const char* text, int y) {
    auto* box = new QCheckBox(uiText(text), this);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(ControlX, y, 200, 25);
    runTimeControls_.push_back(box);
    return box;
}

DateField* AppointmentPrintDialog::addDateField(const char* name, const char* label, int y, DayNumber day) {
    auto* text = new QLabel(uiText(label), this);
    text->setGeometry(ControlX, y, FieldX - ControlX, 25);
    auto* field = new DateField(this);
    field->setObjectName(QString::fromLatin1(name));
    field->setGeometry(FieldX, y, 100, 25);
    field->setDate(day);
    // Lets the label's Alt shortcut, such as the u in "Dat&um:", move the focus to the field.
    text->setBuddy(field);
    runTimeControls_.push_back(text);
    runTimeControls_.push_back(field);
    return field;
}

void AppointmentPrintDialog::buildControls(int mode) {
    // The days typed so far stay with the next set of controls.
    if (firstDay_)
        choice_.firstDay = firstDay_->date();
    if (lastDay_)
        choice_.lastDay = lastDay_->date();
    // The controls are children of the dialog; deleting one also takes it out of its parent, so
    // the dialog will not delete it again.
    for (QWidget* control : runTimeControls_)
        delete control;
    runTimeControls_.clear();
    // Cleared because the day printout has no last day and the overview no notes box. doneBox_ and
    // periodicBox_ need no reset, as both branches assign them.
    firstDay_ = lastDay_ = nullptr;
    notesBox_ = nullptr;
    if (mode == AppointmentPrintChoice::Overview) {
        firstDay_ = addDateField("firstDayField", "Sta&rt:", FirstRowY, choice_.firstDay);
        lastDay_ = addDateField("lastDayField", "E&nde:", 135, choice_.lastDay);
        doneBox_ = addBox("doneBox", "&Erledigte Termine", 165);
        periodicBox_ = addBox("periodicBox", "&Periodische Termine", 195);
    } else {
        firstDay_ = addDateField("firstDayField", "Dat&um:", FirstRowY, choice_.firstDay);
        doneBox_ = addBox("doneBox", "&Erledigte Termine", 135);
        periodicBox_ = addBox("periodicBox", "&Periodische Termine", 165);
        notesBox_ = addBox("notesBox", "&Notizen", 195);
    }
    QWidget* previous = ui_->kindList;
    for (QWidget* control : runTimeControls_) {
        // Children added to a dialog already on screen stay hidden until shown.
        control->show();
        // Labels take no focus and are left out of the chain, which runs from the kind list
        // through the fields and boxes to OK and Cancel.
        if (control->focusPolicy() != Qt::NoFocus) {
            setTabOrder(previous, control);
            previous = control;
        }
    }
    setTabOrder(previous, ui_->okButton);
    setTabOrder(ui_->okButton, ui_->cancelButton);
}

// Starts from choice_, so in the day printout, which has no end field, lastDay keeps its earlier
// value.
AppointmentPrintChoice AppointmentPrintDialog::choice() const {
    AppointmentPrintChoice choice = choice_;
    choice.mode = ui_->kindList->currentIndex() == AppointmentPrintChoice::Overview ? AppointmentPrintChoice::Overview
                                                                                    : AppointmentPrintChoice::Day;
    choice.firstDay = firstDay_->date();
    if (lastDay_)
        choice.lastDay = lastDay_->date();
    choice.withDone = doneBox_->isChecked();
    choice.withPeriodic = periodicBox_->isChecked();
    choice.withNotes = notesBox_ && notesBox_->isChecked();
    return choice;
}

// The caller's choice is overwritten only on OK; after a cancel it is unchanged and the result is
// false.
bool AppointmentPrintDialog::run(QWidget* owner, AppointmentPrintChoice& choice) {
    AppointmentPrintDialog dialog(choice, owner);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    choice = dialog.choice();
    return true;
}

} // namespace orvita
