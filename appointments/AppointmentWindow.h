#pragma once

// "Termine": the appointment window. Left the list (AppointmentListView) of
// the day picked in the calendar, or the overview; above it the date of the
// selected appointment and the three check boxes ("&Übersicht",
// "&Erledigte Termine", "&Periodische Termine", remembered in section
// TERMINE of the settings); right the calendar and the notes of the selected
// appointment, editable in place and written back before anything changes
// the selection, the day or the window.
//
// Commands it carries out (handleCommand; names in Command): First ... Last
// through TableWindow; New, Delete (asking first while the frame's
// WarnBeforeDelete is on), Save (the notes), Show (the appointment dialog, or
// the periodic appointment dialog on a periodic row),
// GoToCurrent (today), Help; CalendarChanged and ListNotice from its own
// controls. Dial goes on to the frame as OpenDialDialog and Print, after the
// notes, as PrintAppointments; the frame keeps both disabled until dialing
// and printing are part of the program.
//
// The frame's clock reaches it through clockTick() (passed appointments get
// their mark) and dayChanged() (the new day is shown).
//
// With nothing selected the date field names the day the list shows (empty
// in the overview). The overview starts at the first appointment of the
// picked day or after it, or shows its last page when none comes. Tab runs
// through list, calendar (month list, year list, day grid), notes and the
// check boxes.

#include "database/AppointmentRecord.h"
#include "frame/TableWindow.h"
#include "util/Dates.h"

#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;

namespace orvita {

class AppointmentListView;
class AppointmentTable;
class LimitedTextEdit;
class MainFrame;
class MonthCalendar;
class PeriodicCollection;

// Makes the frame's Command::OpenAppointmentWindow open the window on the
// open database.
void RegisterAppointmentWindow(MainFrame& frame);

class AppointmentWindow : public TableWindow {
    Q_OBJECT
public:
    static constexpr int CheckBoxId = 91;
    static constexpr int NotesLength = 249;

    AppointmentWindow(AppointmentTable& table, PeriodicCollection& periodic, QWidget* parent = nullptr);
    ~AppointmentWindow() override;

    AppointmentListView& listView() const { return *list_; }
    MonthCalendar& calendar() const { return *calendar_; }
    LimitedTextEdit& notesField() const { return *notes_; }
    QLineEdit& dateField() const { return *dateField_; }
    QCheckBox& overviewBox() const { return *overviewBox_; }
    QCheckBox& doneBox() const { return *doneBox_; }
    QCheckBox& periodicBox() const { return *periodicBox_; }

    DayNumber SelectedDay() const { return selectedDay_; }
    std::int32_t selection() const { return selection_; }

    bool handleCommand(int command) override;
    void updateBars(MainFrame& frame) override;
    void highlightChanged() override;
    void clockTick() override { Refresh(); }
    void dayChanged(DayNumber today) override { ShowDay(today); }

    // The present minute becomes the list's NowKey; rows that have passed
    // get their mark.
    void Refresh();
    // Shows the day in calendar and list.
    void ShowDay(DayNumber day);

    // The actions behind the commands, callable directly.
    void loadDay();
    void selectionChanged();
    void newAppointment();
    void deleteSelected();
    void showSelected();
    void openDocument();
    void checkBoxesChanged();
    void commitNotes();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void setTabOrder();
    void showDayWithoutSelection();
    void showDate(DayNumber day);
    void showLastPage();
    bool startsOnOrAfter(std::int32_t record, DayNumber day);
    void layoutControls();
    void applyCheckBoxes();
    void redrawFromScratch();
    void saveOnClose();
    bool warnBeforeDelete() const;
    void listCommand(int command, int code);

    AppointmentTable& table_;
    PeriodicCollection& periodic_;
    AppointmentListView* list_ = nullptr;
    MonthCalendar* calendar_ = nullptr;
    LimitedTextEdit* notes_ = nullptr;
    QFrame* datePanel_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QLineEdit* dateField_ = nullptr;
    QFrame* boxPanel_ = nullptr;
    QCheckBox* overviewBox_ = nullptr;
    QCheckBox* doneBox_ = nullptr;
    QCheckBox* periodicBox_ = nullptr;
    QLabel* listMnemonic_ = nullptr;

    DayNumber selectedDay_ = 0;
    std::int32_t selection_ = 0;
    AppointmentRecord current_;
    bool warnBeforeDelete_ = true; // while no frame holds the flag
    bool closed_ = false;
};

} // namespace orvita
