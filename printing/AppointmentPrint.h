#pragma once

// The appointment printouts, without widgets (orvita-cli prints them too):
//
//   day printout       "Termine - Dienstag 12.12.1995": time and text of
//                      every row of the day, with the notes in a column of
//                      their own when chosen
//   overview printout  "Terminübersicht - Di, 12.12.1995 bis ...": date,
//                      time and text of every row of every day of the range
//
// The rows of a day are those the appointment list shows (database/
// AppointmentDay): the table's appointments of the day in TERMIN order,
// merged by time with the periodic appointments occurring on it. The table
// must stand in TERMIN order; its cursor is moved.
//
// Every page begins with the heading in a light grey box; the pages form one
// document titled with the heading. The overview
// starts a new page once a page holds more than RowsPerPage rows and
// numbers its pages ("Seite n"). The day printout takes one page while its
// rows fit; a day whose rows pass the bottom margin goes on over further
// pages, numbered like the overview's, rather than drawing rows off the
// paper. The printout stops at the next page boundary once the job is stopped.

#include "database/AppointmentTable.h"
#include "database/PeriodicCollection.h"
#include "printing/PrintJob.h"
#include "util/Dates.h"

#include <cstdint>
#include <string>

namespace orvita {

// What the choice dialog leaves for the printouts; the program keeps one
// for its whole run.
struct AppointmentPrintChoice {
    enum Mode : std::int16_t { Day = 0, Overview = 1 };
    std::int16_t mode = Day;
    DayNumber firstDay = 0;
    DayNumber lastDay = 0;  // the overview's only
    bool withNotes = false; // the day printout's only
    bool withPeriodic = false;
    bool withDone = false;
};

std::string DayPrintHeading(DayNumber day);
std::string OverviewPrintHeading(DayNumber first, DayNumber last);

void printAppointmentDay(PrintJob& job, AppointmentTable& table, const PeriodicCollection& periodic,
                         const AppointmentPrintChoice& choice);
void printAppointmentOverview(PrintJob& job, AppointmentTable& table, const PeriodicCollection& periodic,
                              const AppointmentPrintChoice& choice);
// The printout the choice's mode names.
void printAppointments(PrintJob& job, AppointmentTable& table, const PeriodicCollection& periodic,
                       const AppointmentPrintChoice& choice);

// A note as printed: blanks at both ends and line breaks at the end taken
// off, the line breaks inside kept.
std::string PrintedNotes(const std::string& notes);

} // namespace orvita
