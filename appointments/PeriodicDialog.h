#pragma once

// "PERTERDLG" ("Periodischer Termin"): one periodic appointment. Validity
// from (113) and to (170), time (111), "&Mahnen" (341), the rule line (171)
// with "Ä&ndern" (725, the rule dialog), description (110, required, 40
// characters), notes (74, 80 characters), and the linked document (150) with
// "&Ändern" (565), "&Lösen" (562) and "Dokument &bearbeiten" (567).
//
// All controls work on a private copy of the appointment; the collection
// changes only on "S&peichern", which refuses equal dates and an end before
// the start with a message (focus on the end date), a time that does not
// exist (25:00) with one (focus on the time) and an empty description
// without one. A new appointment is inserted by its time, an edited one
// written back and the collection resorted; the reminder state is carried
// over as ReminderRules.h says. The dialog does not write PERTERM.STM.

#include "database/PeriodicAppointment.h"

#include <QDialog>

#include <memory>

namespace Ui {
class PERTERDLG;
}

namespace orvita {

class PeriodicCollection;

class PeriodicDialog : public QDialog {
    Q_OBJECT
public:
    // index -1: a new appointment (made at opening from the clock).
    PeriodicDialog(PeriodicCollection& collection, int index, QWidget* parent);
    ~PeriodicDialog() override;

    // Runs the dialog; true when saved. For a new appointment, index then
    // holds where it went.
    static bool run(PeriodicCollection& collection, int& index, QWidget* parent);

    const PeriodicAppointment& work() const { return work_; }
    int index() const { return index_; }

    // Reads the controls into the copy; false when the dialog must stay open
    // (with Checks::Tell the user is told why and the focus put there).
    enum class Checks { None, Tell };
    bool readControls(Checks checks);
    void save();
    void changeRule();

private:
    void fill();
    void showRule();
    void chooseDocument();
    void unlinkDocument();
    void openDocument();

    std::unique_ptr<Ui::PERTERDLG> ui_;
    PeriodicCollection& collection_;
    int index_;
    PeriodicAppointment work_;
};

} // namespace orvita
