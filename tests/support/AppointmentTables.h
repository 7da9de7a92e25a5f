#pragma once

// Appointments for the list, window and agenda tests: one-off appointments
// appended to a real TERMINE table, periodic appointments built from a time
// and a title.

#include "database/AppointmentRecord.h"
#include "database/AppointmentTable.h"
#include "database/PeriodicAppointment.h"

#include <string>

namespace orvita::testing {

// Appends an appointment with TERMIN key (YYMMDDHHMM); returns its record number.
std::int32_t AppendAppointment(AppointmentTable& table, const std::string& key, const std::string& text,
                               std::int16_t status = StatusOpen, const std::string& info = "",
                               const std::string& file = "");

// Every day from 1 January 1990 to 31 December 2059 at time (HHMM).
PeriodicAppointment DailyAppointment(ClockTime time, const std::string& title);

// The same, on the given weekday only (0 Sunday .. 6 Saturday).
PeriodicAppointment WeeklyAppointment(ClockTime time, const std::string& title, int weekDay);

// The same, once a year on day.month.
PeriodicAppointment YearlyAppointment(ClockTime time, const std::string& title, int day, int month);

} // namespace orvita::testing
