#pragma once

// The note of an appointment read from an iCalendar event, and the event's
// texts given back from it. The tables hold Windows-1252 in fixed widths, so
// the note keeps what the fields cannot (util/KeptOriginals.h), in this
// order:
//   what the import says about a series (Windows-1252),
//   DESCRIPTION and the links that are no linked document, in note form
//     (characters Windows-1252 lacks as <U+XXXX>),
//   "TEXT vollständig: " and the SUMMARY where the text field lost something,
//   "Ort: " and LOCATION,
//   "Ganztägig: 05.01.2027 bis 07.01.2027" for an all-day event of several
//     days (held as a daily periodic appointment over its days).
// The export takes these lines back from the end while they still apply, so
// import -> export gives other programs the original texts; a line that no
// longer applies (the text was edited, the days changed) stays in the
// description as it stands, and the lines after it still count.

#include "util/Dates.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvita {

// The name of the title's kept original in the note.
inline constexpr std::string_view TitleFieldName = "TEXT";

// "Ganztägig: 05.01.2027 bis 07.01.2027" (Windows-1252).
std::string AllDayLine(DayNumber first, DayNumber last);

struct EventNoteParts {
    std::string head;               // Windows-1252: what the import says of a series
    std::string description;        // UTF-8
    std::vector<std::string> links; // UTF-8, each a line of its own
    std::string location;           // UTF-8
    DayNumber allDayFirst = 0;      // the days of an all-day event of several days; 0: none
    DayNumber allDayLast = 0;
    std::string title; // UTF-8: the whole SUMMARY, kept when titleLossy
    bool titleLossy = false;
    std::size_t titleWidth = 0; // what the text field holds
};

// The note of at most limit bytes. The lines after the description are
// kept whole or, where they do not fit, left out (the span first, then the
// place, then the title's original; the title's original is cut instead
// where what is left still holds more than the field); the text before
// them is cut to the room left. shortened tells that anything was cut or
// left out.
std::string EventNote(const EventNoteParts& parts, std::size_t limit, bool& shortened);

// The texts an export writes (UTF-8, line breaks LF).
struct EventTexts {
    std::string title;
    std::string description;
    std::string location;
    bool allDay = false; // the note still names the span it was asked about
};

// From the stored title and note; allDaySpan: the days the appointment
// occurs on where it could be an all-day event of several days (its line is
// then taken when it names exactly those days).
EventTexts EventTextsOf(std::string_view title, std::string_view note, std::size_t titleWidth,
                        std::optional<std::pair<DayNumber, DayNumber>> allDaySpan = std::nullopt);

} // namespace orvita
