#pragma once

// "TERMINDLG" ("Termin"): one one-off appointment. Date (113) with a
// four-digit year, time (111), "&Mahnen" (115) with the lead in minutes
// (263), description (110, required), notes (74), "&Erledigt" (120; it and
// "&Mahnen" exclude each other), and the linked document (150) with
// "&Ändern" (565), "&Lösen" (562) and "Dokument &bearbeiten" (567).
//
// "S&peichern" (1) checks and takes the controls into the record, in this
// order: an empty description keeps the dialog open with the focus there;
// a date or time that cannot be read, or a year the keys cannot hold
// (before 1960 or after 2059), is refused with a message (an empty date is
// today, an empty time 0:00); a reminder for a start already passed is
// refused with "Zeitpunkt ist schon vorüber!" and "&Mahnen" unchecked, so a
// second save stores the appointment without reminder. MAHNER is the start
// less the lead, carried into the previous day when the lead reaches past
// midnight, whatever "&Mahnen" says. A new appointment is appended, an
// existing one rewritten at its record. Cancel leaves record and table as
// they were; the document link reaches the table only by saving.

#include "database/AppointmentRecord.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TERMINDLG;
}

namespace orvita {

class AppointmentTable;

class AppointmentDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { New, Existing };

    AppointmentDialog(AppointmentRecord& record, Mode mode, AppointmentTable& table, QWidget* parent);
    ~AppointmentDialog() override;

    // Runs the dialog; true when the appointment was saved (record then
    // holds what was stored, its RecordNo set for a new one).
    static bool run(AppointmentRecord& record, Mode mode, AppointmentTable& table, QWidget* parent);

    // The checks and the transfer into a copy of the record; false (and the
    // record untouched) when the dialog stays open.
    bool transfer(AppointmentRecord& into);
    void save();

private:
    void fill();
    void chooseDocument();
    void unlinkDocument();
    void openDocument();

    std::unique_ptr<Ui::TERMINDLG> ui_;
    AppointmentRecord& record_;
    Mode mode_;
    AppointmentTable& table_;
    std::int16_t withFile_ = 0;
    std::string file_;
};

} // namespace orvita
