#pragma once

// "TERMINPRINTDLG" (Command::PrintAppointments): the list "&Drucken:"
// (control 101) chooses "Tag" or "Übersicht", always "Tag" when the dialog
// opens; the frame below it gets the controls of the chosen printout, made
// afresh whenever the choice changes:
//
//   "Tag"        "Dat&um:" (the first day), "&Erledigte Termine",
//                "&Periodische Termine", "&Notizen"
//   "Übersicht"  "Sta&rt:" and "E&nde:" (first and last day),
//                "&Erledigte Termine", "&Periodische Termine"
//
// The date fields show the choice's days, the boxes start unchecked. On
// "&Ok" the choice takes what the controls say (an empty or wrong date is
// today; no notes in the overview); "&Abbrechen" leaves it as it was.
// The run-time controls are found by their object names (firstDayField,
// lastDayField, doneBox, periodicBox, notesBox).

#include "printing/AppointmentPrint.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;

namespace Ui {
class TERMINPRINTDLG;
}

namespace orvita {

class DateField;

class AppointmentPrintDialog : public QDialog {
    Q_OBJECT
public:
    AppointmentPrintDialog(const AppointmentPrintChoice& choice, QWidget* parent = nullptr);
    ~AppointmentPrintDialog() override;

    // The choice as the controls have it.
    AppointmentPrintChoice choice() const;

    // True on "&Ok", the choice then taken over.
    static bool run(QWidget* owner, AppointmentPrintChoice& choice);

private:
    void buildControls(int mode);
    QCheckBox* addBox(const char* name, const char* text, int y);
    DateField* addDateField(const char* name, const char* label, int y, DayNumber day);

    std::unique_ptr<Ui::TERMINPRINTDLG> ui_;
    AppointmentPrintChoice choice_;
    std::vector<QWidget*> runTimeControls_;
    DateField* firstDay_ = nullptr;
    DateField* lastDay_ = nullptr;
    QCheckBox* doneBox_ = nullptr;
    QCheckBox* periodicBox_ = nullptr;
    QCheckBox* notesBox_ = nullptr;
};

} // namespace orvita
