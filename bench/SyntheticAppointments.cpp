/*
 * Builds an appointment book on disk: a table of one-off appointments with its index, and a file
 * of periodic ones. WriteSyntheticAppointments draws each one-off record from a generator, appends
 * it, and then saves the collection that SyntheticPeriodic returns. SyntheticAppointmentDirectory
 * calls it on the first request for a pair of sizes and afterwards hands out the same directory.
 * Both generators have fixed seeds and each value takes the next draw, so adding, dropping or
 * moving a rng() call changes the data that follows it.
 */
#include "bench/SyntheticAppointments.h"

#include "bench/SyntheticAddresses.h"
#include "database/AppointmentRecord.h"
#include "database/AppointmentTable.h"
#include "database/DataFiles.h"
#include "database/PeriodicFile.h"
#include "engine/CreateTable.h"
#include "util/DateTimeKey.h"

#include <filesystem>
#include <map>
#include <random>
#include <utility>

namespace orvita::bench {

namespace {
// Subjects that name someone after them, and those that stand alone.
const char* const subjects[] = {"Besprechung mit", "Anruf bei",        "Termin bei",     "Mittagessen mit",
                                "Angebot an",      "Kundenbesuch bei", "Abstimmung mit", "Geburtstag von"};
// Literals are split after a hex escape when the next letter is itself a hex digit: "\xFC"
// directly followed by "ckruf" would be read as one longer escape. Octal escapes such as \337 end
// after three digits and need no split.
const char* const standalone[] = {"Zahnarzt", "Werkstatt: Inspektion",
                                  "R\xFC"
                                  "ckruf Versicherung",
                                  "Elternabend", "Steuerberater"};
const char* const people[] = {"Frau M\xFCller",
                              "Herrn Schmidt",
                              "Fa. Becker & S\xF6hne",
                              "Dr. Wagner",
                              "Frau Sch\xE4"
                              "fer",
                              "Herrn Koch",
                              "Fa. Richter GmbH",
                              "Familie Neumann"};
const char* const notes[] = {"Unterlagen mitbringen.",
                             "Vorher die Preisliste pr\xFC"
                             "fen.",
                             "Raum 2.14, zweiter Stock.", "Telefonnummer steht im Angebot."};
// Titles by rule kind, in the order SyntheticPeriodic cycles through them.
const char* const periodicTitles[][3] = {{"Zeitung", "Blumen gie\337en", "Post holen"},
                                         {"Teamsitzung",
                                          "Backup pr\xFC"
                                          "fen",
                                          "Kasse z\xE4"
                                          "hlen"},
                                         {"Wochenbericht", "Sport", "Jour fixe"},
                                         {"Chor", "Gymnastik", "Training"},
                                         {"Stammtisch", "Vorstandssitzung", "Elternsprechstunde"},
                                         {"Lohnabrechnung", "Monatsabschluss",
                                          "Miete \xFC"
                                          "berweisen"},
                                         {"Geburtstag Oma",
                                          "Jahresgespr\xE4"
                                          "ch",
                                          "Steuererkl\xE4"
                                          "rung abgeben"}};

// The list has to arrive as an array reference, because the count comes from sizeof; a plain
// pointer would give a wrong count.
template <typename List> std::string pick(std::mt19937& rng, const List& list) {
    return list[rng() % (sizeof(list) / sizeof(list[0]))];
}

// A time a calendar would hold: quarter hours in office time, now and then
// an odd minute or an evening.
ClockTime appointmentTime(std::mt19937& rng) {
    // Nine times in ten the hour is 7 to 17, otherwise 18 to 20. Hour and minute each take two
    // draws, whichever branch is chosen.
    const int hour = rng() % 10 == 0 ? 18 + static_cast<int>(rng() % 3) : 7 + static_cast<int>(rng() % 11);
    const int minute = rng() % 8 == 0 ? static_cast<int>(rng() % 60) : 15 * static_cast<int>(rng() % 4);
    // Hour and minute share one decimal number: 14 and 45 give 1445.
    return static_cast<ClockTime>(hour * 100 + minute);
}

// A day of the year, working days three times as likely as weekends.
DayNumber appointmentDay(std::mt19937& rng) {
    // Draws until a day is accepted. A working day passes at once and without the second draw;
    // another day passes one time in three, so the number of draws per call varies.
    for (;;) {
        const DayNumber day = SyntheticYearStart() + static_cast<DayNumber>(rng() % SyntheticYearDays);
        if (IsWorkingDay(day) || rng() % 3 == 0)
            return day;
    }
}
} // namespace

DayNumber SyntheticYearStart() { return DateToDayNumber(1, 1, 2026); }

PeriodicCollection SyntheticPeriodic(int n) {
    PeriodicCollection collection;
    std::mt19937 rng(815);
    // The default period runs from 400 days before the synthetic year to 800 days after its first
    // day, so it covers the whole year with room on both sides.
    const DayNumber start = SyntheticYearStart() - 400;
    const DayNumber end = SyntheticYearStart() + 800;
    for (int i = 0; i < n; ++i) {
        PeriodicAppointment record;
        record.StartDate = start;
        record.EndDate = end;
        record.Time = appointmentTime(rng);
        record.ReminderTime = record.Time;
        // The row is chosen by the same i % 7 as the rule below, so the rows of periodicTitles and
        // the cases of the switch must stay in step.
        record.Title.Set(periodicTitles[i % 7][rng() % 3]);
        switch (i % 7) {
        case 0: record.RuleKind = 0; break;                     // every day
        case 1: record.RuleKind = 0, record.Variant = 1; break; // working days
        case 2:
            record.RuleKind = 1;
            // Sets one of the entries 1 to 5; entry 0 is not drawn.
            record.WeekDays[1 + static_cast<std::size_t>(rng() % 5)] = 1;
            break;
        case 3:
            record.RuleKind = 1;
            record.WeekDays[2] = record.WeekDays[4] = 1;
            break;
        case 4:
            record.RuleKind = 2;
            record.Ordinal = static_cast<std::int16_t>(rng() % 4);
            record.MonthWeekDay = static_cast<std::int16_t>(1 + rng() % 5);
            break;
        case 5:
            record.RuleKind = 2, record.Variant = 1;
            // The ordinal stays between 0 and 27, so even February is long enough for it.
            record.Ordinal = static_cast<std::int16_t>(rng() % 28);
            break;
        default: {
            // Once a year: a fixed day of the month, valid for that month only.
            const int month = 1 + static_cast<int>(rng() % 12);
            // The same monthly rule as in case 5; the short period is what makes it happen once.
            // For month 3 it runs from 1 to 28 March 2026 and replaces the wide default period set
            // above.
            record.RuleKind = 2, record.Variant = 1;
            record.Ordinal = static_cast<std::int16_t>(rng() % 28);
            record.StartDate = DateToDayNumber(1, month, 2026);
            record.EndDate = DateToDayNumber(28, month, 2026);
            break;
        }
        }
        // The steps 5 and 6 share no factor with the 7 rule kinds, so reminders reach each kind
        // within 35 records and notes within 42.
        if (i % 5 == 0)
            record.Remind = 1;
        if (i % 6 == 0)
            record.Notes.Set(pick(rng, notes));
        collection.Insert(record);
    }
    return collection;
}

void WriteSyntheticAppointments(const std::string& dir, int n, int periodic) {
    const std::string base = dir + AppointmentTableName;
    CreateTable(base, AppointmentFieldNames(), AppointmentFieldCodes());
    {
        AppointmentTable table(base);
        table.Open();
        std::mt19937 rng(4711);
        // 182 days after 1 January, which is 2 July 2026. This fixed day divides past from future,
        // so the date of the run has no influence on the data.
        const DayNumber doneBefore = SyntheticYearStart() + SyntheticYearDays / 2;
        for (int i = 0; i < n; ++i) {
            AppointmentRecord r;
            const DayNumber day = appointmentDay(rng);
            const ClockTime time = appointmentTime(rng);
            r.Termin = MakeDateTimeKey(day, time);
            r.Text = rng() % 5 == 0 ? pick(rng, standalone) : pick(rng, subjects) + " " + pick(rng, people);
            // The two day tests exclude each other, so one draw is made here for each record: a
            // half chance of being done before the dividing day, one in five of an armed reminder
            // from that day on.
            if (day < doneBefore && rng() % 2 == 0) {
                r.Status = StatusDone;
            } else if (day >= doneBefore && rng() % 5 == 0) {
                r.Status = StatusReminderArmed;
                // The lead is 15, 30, 45 or 60 minutes. The key is derived from r.Termin, which
                // must therefore be set first.
                r.Mahner = ReminderKey(r.Termin, 15 * static_cast<int>(1 + rng() % 4));
            }
            if (i % 10 == 0)
                r.Info = pick(rng, notes);
            if (i % 50 == 0) {
                // Just the name is recorded; no document is created under it.
                r.WithFile = 1;
                r.File = dir + "Angebot-" + std::to_string(i) + ".odt";
            }
            // Each record goes through the table's one buffer: cleared, filled from r, then
            // appended.
            table.ClearBuffer();
            StoreAppointment(r, table);
            table.Append();
        }
        // The order the program keeps: TERMIN.NDX beside the table.
        table.SetOrder(1);
        table.Close();
    }
    PeriodicCollection collection = SyntheticPeriodic(periodic);
    // The save call receives nothing but the collection, so the file name has to be set on it
    // beforehand.
    collection.SetFileName(dir + PeriodicFileName);
    SavePeriodicAppointments(collection);
}

std::string SyntheticAppointmentDirectory(int n, int periodic) {
    // Keyed by both sizes, as is the directory name: 1000 and 50 give "appointments-1000-50/".
    static std::map<std::pair<int, int>, std::string> built;
    if (auto it = built.find({n, periodic}); it != built.end())
        return it->second;
    const std::string dir =
        BenchDirectory() + "appointments-" + std::to_string(n) + "-" + std::to_string(periodic) + "/";
    std::filesystem::create_directories(dir);
    WriteSyntheticAppointments(dir, n, periodic);
    // Entered after the files are written: if writing throws, the pair stays unknown and the next
    // call writes it again.
    built[{n, periodic}] = dir;
    return dir;
}

} // namespace orvita::bench
