#pragma once

// Birthdays of vCards as yearly periodic appointments "Geburtstag <Name>"
// (shared by "vCard-Import…" and `orvita-cli import-vcard --birthdays`).
//
// BDAY is read in the forms RFC 6350 and 2426 give a date: 19800315,
// 1980-03-15, --0315 and --03-15 (no year), a time after "T" ignored; a
// text value or a day that does not exist gives no appointment. The name is
// FN, else the given and family names of N; characters Windows-1252 lacks
// become "?", and a name longer than the title holds is cut there.
//
// The appointment occurs every year on the day (29 February on the 28th in
// other years) from 1 January of the present year to 31.12.2059, at 0:00,
// without reminder; a known year of birth stands in the notes ("geboren am
// 15.03.1980"). A second import of the same cards adds nothing: a yearly
// appointment with the same title on the same day is already there.

#include "database/PeriodicCollection.h"
#include "util/Dates.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvita {

struct CardBirthday {
    std::string name; // Windows-1252
    int day = 0;
    int month = 0;
    int year = 0; // 0: not known
};

// The cards of the text that name a birthday, in file order.
std::vector<CardBirthday> ReadCardBirthdays(std::string_view vcardText);

// The appointment for one birthday (StartDate from today's year).
PeriodicAppointment BirthdayAppointment(const CardBirthday& birthday, DayNumber today);

struct BirthdaysAdded {
    int added = 0;
    int present = 0;   // already in the collection
    bool full = false; // the collection took no more
};

BirthdaysAdded AddBirthdays(PeriodicCollection& periodic, const std::vector<CardBirthday>& birthdays, DayNumber today);

// "3 Geburtstage als jährliche Termine übernommen (1 war schon vorhanden)."
// (Windows-1252).
std::string BirthdaysReport(const BirthdaysAdded& added);

} // namespace orvita
