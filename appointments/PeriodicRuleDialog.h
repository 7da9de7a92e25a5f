#pragma once

// "EDITPERTERDLG" ("Zeitperiode"): the rule of a periodic appointment. The
// radios "T&äglich" (101), "&Wöchentlich" (102), "Monat&lich" (103) and
// "Jäh&rlich" (104) pick the kind; its controls are built in the frame on
// the right at their pixel places and set from a copy of the appointment.
// Switching kinds reads the controls on show into the copy first, so each
// kind keeps what was set in it (also the choices daily, monthly and yearly
// rules share one field for in the record). "&Ok" (1) gives the copy back,
// refusing a yearly day that never comes (31 April); "&Abbrechen" (2) drops
// it. A rule made yearly starts on the day and month of the validity's
// first day. Tab runs through the kinds, the controls built for the kind,
// then the buttons.
//
// The built controls carry object names for tests: "everyDay",
// "workingDays"; "weekDay0" (Sunday) ... "weekDay6"; "onWeekDay" ("am"),
// "ordinalList", "weekDayList", "onDay" ("&den"), "monthDayList";
// "yearDayList", "yearMonthList".

#include "database/PeriodicAppointment.h"

#include <QDialog>

#include <memory>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;

namespace Ui {
class EDITPERTERDLG;
}

namespace orvita {

class PeriodicRuleDialog : public QDialog {
    Q_OBJECT
public:
    PeriodicRuleDialog(const PeriodicAppointment& work, QWidget* parent);
    ~PeriodicRuleDialog() override;

    // Runs the dialog on work; true (and work changed) on "&Ok".
    static bool run(PeriodicAppointment& work, QWidget* parent);

    const PeriodicAppointment& copy() const { return copy_; }
    void ok();

private:
    enum class Kind { None, Daily, Weekly, Monthly, Yearly };

    void kindClicked(Kind kind);
    void build(Kind kind);
    void readShown();
    void clearShown();
    QAbstractButton* addButton(bool radio, const char* name, const char* text, int x, int y, int w);
    QComboBox* addList(QComboBox* list, const char* name, int x, int y, int w);
    void addLabel(const char* text, int x, int y, int w);
    std::vector<QAbstractButton*> kindRadios() const;

    std::unique_ptr<Ui::EDITPERTERDLG> ui_;
    PeriodicAppointment copy_;
    Kind shown_ = Kind::None;
    std::int16_t dailyVariant_ = 0;
    std::int16_t monthlyVariant_ = 0;
    std::int16_t ordinal_ = 0;
    std::int16_t monthWeekDay_ = 0;
    std::int16_t monthDay_ = 0;
    std::int16_t yearDay_ = 0;
    std::int16_t yearMonth_ = 0;
    std::vector<QWidget*> built_;
    QButtonGroup* kindButtons_ = nullptr;
    QButtonGroup* shownButtons_ = nullptr; // the radios of the kind on show
};

} // namespace orvita
