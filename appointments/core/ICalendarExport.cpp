/*
 * Builds libical events from one-off and periodic appointments and turns them into RFC 5545 text,
 * for a whole data directory or for a single appointment. newCalendar makes the frame, and
 * addOneOff and addPeriodic put one event into a calendar. A whole export goes through
 * writeCalendar, which makes each event in a scratch calendar, hands its text on and frees it,
 * whether the pieces end in a string or in a file. The zone and the time stamp are read once per
 * export, so its events agree on both. Appointments that cannot be expressed are counted as
 * skipped, or give an empty text when asked for singly.
 */
#include "appointments/core/ICalendarExport.h"

#include "appointments/core/ICalendarNote.h"
#include "appointments/core/ICalendarRules.h"
#include "appointments/core/ICalendarText.h"
#include "appointments/core/ICalendarZone.h"
#include "database/RecordUids.h"
#include "database/StreamedUids.h"
#include "platform/OutputFile.h"
#include "util/NumberText.h"

#include <libical/ical.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <span>

namespace orvita {
namespace {

// The width of the table's TEXT field.
constexpr std::size_t AppointmentTextWidth = 50;

// Frees an event or calendar that was never handed on. Once a component is added to a parent the
// parent owns it, so the pointer has to be released at that moment.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The local zone and the name the file gives it.
struct Zone {
    icaltimezone* zone = nullptr; // nullptr: floating local times
    std::string name;
    bool utc = false;
};

// Three cases come out of this: no zone (floating times), UTC (times with Z), and a named zone
// (times with TZID and a VTIMEZONE in the calendar).
Zone localZone() {
    Zone z;
    z.zone = LocalZone();
    if (z.zone) {
        z.utc = z.zone == icaltimezone_get_utc_timezone();
        z.name = LocalZoneName();
    }
    return z;
}

// A ClockTime is hours times 100 plus minutes, so 1430 gives 14 and 30. The result carries no
// zone; callers add one where it is needed.
icaltimetype localTime(DayNumber day, ClockTime time, int second = 0) {
    const CalendarDate date = DayNumberToDate(day);
    icaltimetype t = icaltime_null_time();
    t.year = date.Year;
    t.month = date.Month;
    t.day = date.Day;
    t.hour = time / 100;
    t.minute = time % 100;
    t.second = second;
    return t;
}

// DTSTART or EXDATE in the local zone: TZID=name, or Z when the machine runs
// on UTC.
icalproperty* timeProperty(icalproperty* (*make)(icaltimetype), icaltimetype t, const Zone& zone) {
    // icaltime_set_timezone only marks the time as UTC and does not shift the clock, which is
    // right here because local time is UTC.
    if (zone.utc) {
        t = icaltime_set_timezone(&t, icaltimezone_get_utc_timezone());
        return make(t);
    }
    // The value itself stays without a zone and the name goes into the parameter. It has to be the
    // same name newCalendar gives the VTIMEZONE, or readers cannot match the two.
    icalproperty* p = make(t);
    if (zone.zone)
        icalproperty_add_parameter(p, icalparameter_new_tzid(zone.name.c_str()));
    return p;
}

icalproperty* startProperty(icaltimetype t, const Zone& zone) {
    return timeProperty(icalproperty_new_dtstart, t, zone);
}

// The rule's days left out, in the same form as DTSTART.
icalproperty* exceptionProperty(icaltimetype t, const Zone& zone) {
    return timeProperty(icalproperty_new_exdate, t, zone);
}

// UNTIL is in UTC whenever DTSTART names a zone (RFC 5545, 3.3.10).
icaltimetype untilOf(DayNumber lastDay, const Zone& zone) {
    // The last second of the day lets an occurrence at any time of that day count. At two hours
    // ahead of UTC, 23:59:59 becomes 21:59:59Z.
    icaltimetype t = localTime(lastDay, 2359, 59);
    if (!zone.zone)
        return t;
    t = icaltime_set_timezone(&t, zone.zone);
    return icaltime_convert_to_zone(t, icaltimezone_get_utc_timezone());
}

// An empty text gives no property at all rather than one without a value.
void addText(icalcomponent* event, icalproperty* (*make)(const char*), const std::string& utf8) {
    if (!utf8.empty())
        icalcomponent_add_property(event, make(utf8.c_str()));
}

// SUMMARY, DESCRIPTION and LOCATION from the title and the note.
void addTexts(icalcomponent* event, const EventTexts& texts) {
    addText(event, icalproperty_new_summary, texts.title);
    addText(event, icalproperty_new_description, texts.description);
    addText(event, icalproperty_new_location, texts.location);
}

// A null date, unlike the null time in localTime, is marked as a date only, so the event has no
// time of day and lasts whole days.
icaltimetype dateOf(DayNumber day) {
    const CalendarDate date = DayNumberToDate(day);
    icaltimetype t = icaltime_null_date();
    t.year = date.Year;
    t.month = date.Month;
    t.day = date.Day;
    return t;
}

void addAlarm(icalcomponent* event, int leadMinutes, const std::string& title) {
    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    struct icaltriggertype trigger = icaltriggertype_from_int(-leadMinutes * 60);
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_property(alarm, icalproperty_new_description(title.empty() ? "Termin" : title.c_str()));
    icalcomponent_add_component(event, alarm);
}

// Only an absolute path is attached; an empty or relative one is passed over. The property holds
// its own reference to the attachment, so the one made here is given back.
void addAttachment(icalcomponent* event, const std::string& path) {
    if (path.empty() || path.front() != '/')
        return;
    icalattach* attach = icalattach_new_from_url(FileUrl(path).c_str());
    icalcomponent_add_property(event, icalproperty_new_attach(attach));
    icalattach_unref(attach);
}

icalcomponent* newEvent(const std::string& uid, const icaltimetype& stamp) {
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    return event;
}

// A key is ten digits: year, month, day, hour and minute with two each, so "2405011430" is 1 May,
// 14:30. The digits are tested before anything is converted.
bool validKey(const std::string& key) {
    if (key.size() != 10)
        return false;
    for (char c : key)
        if (c < '0' || c > '9')
            return false;
    const CalendarDate date = MakeDate(TextNumber(key.substr(4, 2)), TextNumber(key.substr(2, 2)),
                                       WindowedYear(TextNumber(key.substr(0, 2))));
    const ClockTime time = ParseKeyTime(key);
    // The month is tested before DaysInMonth is asked, so that only gets a real month.
    // "2402301200" fails here, as February has no 30th.
    return date.Month >= 1 && date.Month <= 12 && date.Day >= 1 && date.Day <= DaysInMonth(date) && time / 100 <= 23 &&
           time % 100 <= 59;
}

// Counts days and clock time in one number, so differences hold across midnight: a start at 00:10
// and a reminder at 23:50 the day before are 1450 - 1430 = 20 minutes apart. The key has to have
// passed validKey.
int minutesOfKey(const std::string& key) {
    const ClockTime time = ParseKeyTime(key);
    return ParseKeyDate(key) * 24 * 60 + time / 100 * 60 + time % 100;
}

// The caller has to test Termin with validKey first; it is parsed here without a further check.
void addOneOff(icalcomponent* calendar, const AppointmentRecord& r, const Zone& zone, const std::string& uid,
               const icaltimetype& stamp) {
    Component event(newEvent(uid, stamp));
    icalcomponent_add_property(event.get(),
                               startProperty(localTime(ParseKeyDate(r.Termin), ParseKeyTime(r.Termin)), zone));
    const EventTexts texts = EventTextsOf(r.Text, r.Info, AppointmentTextWidth);
    addTexts(event.get(), texts);
    // The name begins with the prefix ownedByUs looks for, so in a merge the server's mark is
    // dropped and the state of our record decides.
    if (r.Status == StatusDone) {
        icalproperty* done = icalproperty_new_x("TRUE");
        icalproperty_set_x_name(done, "X-ORVITA-DONE");
        icalcomponent_add_property(event.get(), done);
    }
    // Only an armed reminder with a readable time becomes an alarm. A start at 14:30 with Mahner
    // at 14:15 gives a lead of 15 minutes.
    if (r.Status == StatusReminderArmed && validKey(r.Mahner))
        addAlarm(event.get(), minutesOfKey(r.Termin) - minutesOfKey(r.Mahner), texts.title);
    if (r.WithFile == 1)
        addAttachment(event.get(), r.File);
    // The event belongs to the calendar from here on; without release it would be freed twice.
    icalcomponent_add_component(calendar, event.release());
}

bool addPeriodic(icalcomponent* calendar, const PeriodicAppointment& p, const Zone& zone, const std::string& uid,
                 const icaltimetype& stamp) {
    // Both tests come before the event is made, so a false leaves the calendar as it was. A rule
    // that gives no RRULE and a time outside 0:00 to 23:59 end here.
    const std::optional<PeriodicRRule> rule = RRuleOf(p);
    if (!rule || p.Time < 0 || p.Time / 100 > 23 || p.Time % 100 > 59)
        return false;
    Component event(newEvent(uid, stamp));
    // Every day at 0:00 over a span its note names: the all-day event of several days it came from.
    const bool everyDayAtMidnight = p.RuleKind == 0 && p.Variant == 0 && p.Time == 0;
    const EventTexts texts =
        EventTextsOf(p.Title.Text(), p.Notes.Text(), periodic_format::TitleSize - 1,
                     everyDayAtMidnight ? std::optional(std::pair(p.StartDate, p.EndDate)) : std::nullopt);
    // DTEND names the first day after the event, so a span from 1 to 3 May needs 4 May, hence the
    // added day. Such an event has no RRULE: the span is one event, not a series.
    if (texts.allDay) {
        icalcomponent_add_property(event.get(), icalproperty_new_dtstart(dateOf(p.StartDate)));
        icalcomponent_add_property(event.get(), icalproperty_new_dtend(dateOf(p.EndDate + 1)));
    } else {
        // DTSTART itself counts as an occurrence, so it has to be the first day the rule gives and
        // not StartDate, which the rule may not meet.
        icalcomponent_add_property(event.get(), startProperty(localTime(rule->firstDay, p.Time), zone));
        struct icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule->rule.c_str());
        // The program's open end (31.12.2059) is no end another calendar should keep.
        if (p.EndDate < DateToDayNumber(31, 12, 2059))
            recurrence.until = untilOf(rule->lastDay, zone);
        icalcomponent_add_property(event.get(), icalproperty_new_rrule(recurrence));
        // An EXDATE takes out an occurrence only if it matches its start, so it gets the same time
        // of day and zone as DTSTART.
        for (DayNumber day : rule->exceptions)
            icalcomponent_add_property(event.get(), exceptionProperty(localTime(day, p.Time), zone));
    }
    addTexts(event.get(), texts);
    // A periodic reminder falls due at the appointment's own time, hence a lead of 0.
    if (p.Remind == 1)
        addAlarm(event.get(), 0, texts.title);
    if (p.HasDocument == 1)
        addAttachment(event.get(), p.DocumentPath.Text());
    icalcomponent_add_component(calendar, event.release());
    return true;
}

// DTSTAMP has to be in UTC, so the local clock is converted where the zone is known. Its seconds
// stay 0, as the clock time holds only hours and minutes.
icaltimetype nowStamp(const Zone& zone) {
    icaltimetype now = localTime(Today(), orvita::Now());
    if (zone.zone) {
        now = icaltime_set_timezone(&now, zone.zone);
        return icaltime_convert_to_zone(now, icaltimezone_get_utc_timezone());
    }
    now = icaltime_set_timezone(&now, icaltimezone_get_utc_timezone());
    return now;
}

} // namespace

namespace {

// A VCALENDAR with the local zone's VTIMEZONE, ready for its events.
Component newCalendar(const Zone& zone) {
    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//ORVITA//Termine 2.0//DE"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    // Times in UTC or without a zone refer to no VTIMEZONE. The component is cloned because the
    // original belongs to libical's zone and its TZID is changed below.
    if (zone.zone && !zone.utc) {
        icalcomponent* vtimezone = icalcomponent_new_clone(icaltimezone_get_component(zone.zone));
        // The plain IANA name, which every reader can also look up itself.
        icalproperty* tzid = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY);
        icalproperty_set_tzid(tzid, zone.name.c_str());
        icalcomponent_add_component(calendar.get(), vtimezone);
    }
    return calendar;
}

// The _r form returns memory the caller has to free. No text from libical gives an empty string.
std::string componentText(icalcomponent* component) {
    char* text = icalcomponent_as_ical_string_r(component);
    std::string out = text ? text : "";
    std::free(text);
    // libical ends lines with LF alone; RFC 5545 wants CR LF.
    std::string crlf;
    // Room for about one added CR in 40 characters; a wrong guess costs only a reallocation.
    crlf.reserve(out.size() + out.size() / 40);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A CR is added only where none stands before the LF, so line ends that are already
        // complete are not doubled.
        if (out[i] == '\n' && (i == 0 || out[i - 1] != '\r'))
            crlf += '\r';
        crlf += out[i];
    }
    return crlf;
}

std::string calendarText(const Component& calendar) { return componentText(calendar.get()); }

// Hands on the text of the one event a scratch calendar was given, and
// empties it again.
void takeEvent(icalcomponent* scratch, const std::function<void(const std::string&)>& write) {
    icalcomponent* event = icalcomponent_get_first_component(scratch, ICAL_ANY_COMPONENT);
    if (!event)
        return;
    // Removing the event makes it ours, so it has to be freed here. If it stayed, the next call
    // would find it again as the first component.
    icalcomponent_remove_component(scratch, event);
    write(componentText(event));
    icalcomponent_free(event);
}

// The calendar text piece by piece, each event as it is made, so that
// memory stays the same whatever the number of appointments: the calendar's
// head (with its VTIMEZONE), the events, its END line.
void writeCalendar(AppointmentTable& table, const PeriodicCollection& periodic, const std::string& dataDirectory,
                   ICalendarExportCounts& counts, const std::function<void(const std::string&)>& write) {
    counts = {};
    const Zone zone = localZone();
    StreamedUids oneOffUids = StreamedAppointmentUids(table, dataDirectory);
    const RecordUids periodicUids = ReconciledPeriodicUids(periodic, dataDirectory);
    const icaltimetype stamp = nowStamp(zone);
    // An empty calendar is rendered and its last line, 15 octets with CR LF, cut off; the events
    // follow and the same line closes the text. This relies on componentText ending in CR LF.
    const std::string whole = calendarText(newCalendar(zone));
    const std::string end = "END:VCALENDAR\r\n";
    write(whole.substr(0, whole.size() - end.size()));
    const Component scratch(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    for (std::int32_t n = 1; n <= table.RecordCount(); ++n) {
        if (!table.GoToRecord(n) || table.IsDeleted())
            continue;
        const AppointmentRecord r = LoadAppointment(table);
        // Counted as skipped, unlike deleted records, which are passed over without a count. The
        // test also meets the condition addOneOff sets.
        if (!validKey(r.Termin)) {
            ++counts.skipped;
            continue;
        }
        addOneOff(scratch.get(), r, zone, oneOffUids.Uid(n), stamp);
        takeEvent(scratch.get(), write);
        ++counts.oneOff;
    }
    for (int i = 0; i < periodic.Count(); ++i) {
        if (addPeriodic(scratch.get(), *periodic.At(i), zone, periodicUids.Uid(i + 1), stamp)) {
            takeEvent(scratch.get(), write);
            ++counts.periodic;
        } else {
            ++counts.skipped;
        }
    }
    write(end);
}

} // namespace

std::string WriteICalendar(AppointmentTable& table, const PeriodicCollection& periodic,
                           const std::string& dataDirectory, ICalendarExportCounts& counts) {
    std::string text;
    writeCalendar(table, periodic, dataDirectory, counts, [&](const std::string& piece) { text += piece; });
    return text;
}

// A record without a valid Termin gives an empty text, by which AppointmentSyncStore leaves it
// out. The stamp is taken anew at each call, so two texts of the same record can differ in
// DTSTAMP.
std::string OneOffCalendar(const AppointmentRecord& record, const std::string& uid) {
    if (!validKey(record.Termin))
        return {};
    const Zone zone = localZone();
    Component calendar = newCalendar(zone);
    addOneOff(calendar.get(), record, zone, uid, nowStamp(zone));
    return calendarText(calendar);
}

std::string PeriodicCalendar(const PeriodicAppointment& record, const std::string& uid) {
    const Zone zone = localZone();
    Component calendar = newCalendar(zone);
    if (!addPeriodic(calendar.get(), record, zone, uid, nowStamp(zone)))
        return {};
    return calendarText(calendar);
}

bool ExportICalendar(AppointmentTable& table, const PeriodicCollection& periodic, const std::string& dataDirectory,
                     const std::string& path, ICalendarExportCounts& counts, int* error) {
    // Written a batch at a time; the file is replaced only when whole
    // (OutputFile), so a failed write leaves the old one.
    constexpr std::size_t BatchBytes = 256 * 1024;
    OutputFile file(path);
    int status = file.Open();
    std::string batch;
    // After a failed write the status stays set and later batches are only discarded: the walk
    // goes on, so the counts are still complete, and memory stays bounded.
    const auto flush = [&] {
        if (status == 0 && !batch.empty())
            status = file.Write(std::span(reinterpret_cast<const std::uint8_t*>(batch.data()), batch.size()));
        batch.clear();
    };
    writeCalendar(table, periodic, dataDirectory, counts, [&](const std::string& piece) {
        batch += piece;
        if (batch.size() >= BatchBytes)
            flush();
    });
    // The last batch is usually smaller than BatchBytes and would otherwise never be written.
    flush();
    if (status == 0)
        status = file.Commit();
    // The caller may pass no error pointer; after a success its value is left untouched.
    if (status != 0 && error)
        *error = status;
    return status == 0;
}

std::string ExportSummary(const ICalendarExportCounts& counts) {
    // These texts are in a single-byte character set, where \xFC is the u umlaut, unlike the
    // calendar's UTF-8. The escape ends by itself because the letter after it is no hex digit.
    std::string text = CountText(counts.oneOff, "Termin", "Termine") + " und " +
                       CountText(counts.periodic, "periodischer Termin", "periodische Termine") + " exportiert.";
    if (counts.skipped > 0)
        text +=
            "\r\n" +
            CountText(counts.skipped, "Termin ohne g\xFCltigen Zeitpunkt oder mit einer Regel, die nie zutrifft, wurde",
                      "Termine ohne g\xFCltigen Zeitpunkt oder mit einer Regel, die nie zutrifft, wurden") +
            " ausgelassen.";
    return text;
}

} // namespace orvita
