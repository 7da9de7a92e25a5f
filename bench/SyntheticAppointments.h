#pragma once

// The synthetic appointment book the appointment benchmark works on: one-off
// appointments spread over the year 2026 in the order a user would enter
// them (not in date order), and periodic ones of every rule kind, from a
// seeded generator so a run can be repeated.

#include "database/PeriodicCollection.h"
#include "util/Dates.h"

#include <string>

namespace orvita::bench {

// The first day of the synthetic year (1 January 2026) and its length.
DayNumber SyntheticYearStart();
constexpr int SyntheticYearDays = 365;

// n periodic appointments, cycling through every day, working days, two
// kinds of weekly, the n-th weekday and a fixed day of each month, and a
// date once a year (a fixed day in a period of one month: the rules know no
// yearly kind), at office times.
PeriodicCollection SyntheticPeriodic(int n);

// Writes TERMINE (.DBF, .DBT and TERMIN.NDX) with n one-off appointments
// and PERTERM.STM with `periodic` periodic ones into the existing directory
// dir (with a closing '/'). The appointments fall on every day of the
// year, more on working days, at quarter hours between 7:00 and 20:00 and a
// few at odd minutes; about half of those before today are done, one in
// five of the later ones has an armed reminder, one in ten notes, one in
// fifty a document.
void WriteSyntheticAppointments(const std::string& dir, int n, int periodic);

// TERMINE and PERTERM.STM of n one-off and `periodic` periodic appointments
// in a directory of its own inside BenchDirectory, written once per program
// run and (n, periodic); the directory with a closing '/'.
std::string SyntheticAppointmentDirectory(int n, int periodic);

} // namespace orvita::bench
