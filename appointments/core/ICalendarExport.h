#pragma once

// The appointments as an iCalendar file (RFC 5545), UTF-8 with CR LF, written
// through libical:
// - each one-off appointment of TERMINE (deleted records left out) a VEVENT:
//   DTSTART in the local time zone (ICalendarZone.h) with its VTIMEZONE,
//   SUMMARY, DESCRIPTION from the notes, a VALARM with the lead for an armed
//   reminder, X-ORVITA-DONE:TRUE for a done one (VEVENT has no completed
//   state), ATTACH with a file URL for a linked document;
// - each periodic appointment a VEVENT with the RRULE of ICalendarRules.h,
//   DTSTART on its first day and UNTIL after its last, a VALARM at the start
//   when it reminds (periodic appointments remind at their time).
// Each appointment has its own UID, the same from one export to the next
// (database/RecordUids.h).

#include "database/AppointmentTable.h"
#include "database/PeriodicCollection.h"

#include <string>

namespace orvita {

struct ICalendarExportCounts {
    int oneOff = 0;
    int periodic = 0;
    int skipped = 0; // a start key that names no moment, a rule that never occurs
};

// The calendar text; the table's cursor moves.
std::string WriteICalendar(AppointmentTable& table, const PeriodicCollection& periodic,
                           const std::string& dataDirectory, ICalendarExportCounts& counts);

// One appointment as a calendar of its own (its VTIMEZONE and one VEVENT),
// as the server sync sends it; "" for one WriteICalendar would leave out.
std::string OneOffCalendar(const AppointmentRecord& record, const std::string& uid);
std::string PeriodicCalendar(const PeriodicAppointment& record, const std::string& uid);

// WriteICalendar into the file the user names (platform/OutputFile.h); false (the errno
// in *error) when it could not be written.
bool ExportICalendar(AppointmentTable& table, const PeriodicCollection& periodic, const std::string& dataDirectory,
                     const std::string& path, ICalendarExportCounts& counts, int* error = nullptr);

// "n Termine und m periodische Termine exportiert." and a line for what was
// left out (Windows-1252).
std::string ExportSummary(const ICalendarExportCounts& counts);

} // namespace orvita
