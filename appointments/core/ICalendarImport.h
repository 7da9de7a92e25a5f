#pragma once

// Reading an iCalendar file (RFC 5545, through libical) into appointments.
// Reading and storing are two steps, so a file that cannot be read leaves
// nothing half-imported: ReadICalendar builds the whole plan in memory first.
//
// Each VEVENT with a start becomes:
// - without RRULE, a one-off appointment at its start in local time (another
//   zone converted, an all-day event at 0:00); SUMMARY the text, DESCRIPTION
//   the notes, a VALARM an armed reminder with its lead, X-ORVITA-DONE:TRUE
//   done, a file URL in ATTACH the linked document (another URL goes into
//   the notes);
// - with an RRULE one of the periodic kinds yields exactly (ICalendarRules.h,
//   checked occurrence by occurrence through libical's expansion, times
//   included), a periodic appointment over the series' validity (open-ended:
//   to 31.12.2059);
// - with any other RRULE (or RDATE, EXDATE, changed occurrences), one-off
//   appointments for its occurrences in the 366 days from today, each note
//   saying so, the summary naming each series that goes on after them.
// - an all-day event of several days (DTEND exclusive, or DURATION), a daily
//   periodic appointment at 0:00 over its days, its note naming the span so
//   that the export gives one all-day event back (ICalendarNote.h); a series
//   of such events as one-off appointments on each day of its occurrences
//   in the 366 days from today.
// DTSTART is always the first occurrence and counts in COUNT (RFC 5545), also
// where the rule itself would not yield it. A rule written with escaped
// separators (FREQ=DAILY\;COUNT=10) is read as meant; a rule that cannot be
// read at all is named in the summary.
// What a field cannot hold is not dropped silently: the text field takes the
// nearest form of SUMMARY, the notes keep the original where that lost
// something, DESCRIPTION with characters Windows-1252 lacks as <U+XXXX> and
// LOCATION (ICalendarNote.h); notes cut to their field and texts with
// characters Windows-1252 lacks are counted and reported.

#include "database/AppointmentRecord.h"
#include "database/AppointmentTable.h"
#include "database/PeriodicAppointment.h"
#include "database/PeriodicCollection.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvita {

// Larger files are refused before they are read.
inline constexpr std::size_t MaxCalendarFileSize = 64u << 20;
// The most one-off appointments one series expands into.
inline constexpr int MaxExpandedPerSeries = 2000;

struct ICalendarPlan {
    std::vector<AppointmentRecord> oneOff;
    std::vector<PeriodicAppointment> periodic;
    int events = 0;          // VEVENTs in the file
    int expandedSeries = 0;  // series taken as one-off appointments
    int truncatedSeries = 0; // of those, series cut at MaxExpandedPerSeries
    int withoutStart = 0;    // VEVENTs without a usable DTSTART: left out
    int outsideYears = 0;    // one-off starts outside 1960..2059: left out
    int shortened = 0;       // appointments with a text cut to its field
    int replaced = 0;        // appointments with characters Windows-1252 lacks (their nearest form)
    int multiDay = 0;        // all-day events of several days, each a daily periodic appointment over its days
    int multiDaySeries = 0;  // series of such events, each day of their occurrences a one-off appointment
    // Windows-1252: "Title" (rule) of each series entered only until the
    // window's end although it goes on, and of each rule that could not be
    // read (its event taken as a single appointment).
    std::vector<std::string> cutSeries;
    std::vector<std::string> unreadableRules;
};

// The file's bytes; false with a German message (Windows-1252) for a file
// that is missing, not a regular file, empty or too large.
bool LoadCalendarFile(const std::string& path, std::string& bytes, std::string& error);

// The plan for the text; false with a German message (Windows-1252) when it
// is no calendar (empty, binary, no VCALENDAR, no VEVENT). today: the first of
// the 366 days series are expanded into.
bool ReadICalendar(std::string_view text, DayNumber today, ICalendarPlan& plan, std::string& error);

// Appends the one-off appointments to the table (its controlling index kept
// in step) and inserts the periodic ones into the collection; the caller
// saves the collection. Stops at the first write that fails or when the
// collection is full; storedOneOff and storedPeriodic say how far it came.
struct ICalendarStored {
    int oneOff = 0;
    int periodic = 0;
    bool complete = false;
    int error = 0; // the errno value of the write that failed
};
ICalendarStored StoreICalendarPlan(const ICalendarPlan& plan, AppointmentTable& table, PeriodicCollection& periodic);

// "Import beendet!" with the counts and a line for each kind of thing left
// out, cut or expanded (Windows-1252, CR LF); an import that stopped starts
// with "Der Import wurde abgebrochen: ..." and the reason instead.
std::string ImportSummary(const ICalendarPlan& plan, const ICalendarStored& stored);

} // namespace orvita
