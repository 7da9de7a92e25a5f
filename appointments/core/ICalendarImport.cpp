/*
 * Turns iCalendar text into one-off and periodic appointments, stores them and words a German
 * report of the outcome. LoadCalendarFile fetches the bytes; ReadICalendar tests and mends the
 * text, has libical parse it and lets one Reader walk the calendars, which fills an ICalendarPlan
 * and writes to no table. StoreICalendarPlan then puts the plan into the table and the collection,
 * and ImportSummary needs both the plan and the stored counts. The Reader carries state from
 * calendar to calendar: the plan's lists and counters and the list of changed occurrences, which
 * has to be gathered before the events it affects are read.
 */
#include "appointments/core/ICalendarImport.h"

#include "appointments/core/ICalendarNote.h"
#include "appointments/core/ICalendarRules.h"
#include "appointments/core/ICalendarText.h"
#include "appointments/core/ICalendarZone.h"
#include "database/PeriodicRules.h"
#include "platform/Charset.h"
#include "platform/FileSystem.h"
#include "platform/SystemError.h"
#include "util/KeptOriginals.h"
#include "util/NumberText.h"

#include <libical/ical.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace orvita {
namespace {

// icalcomponent_free takes the whole tree below the component with it. Properties, parameters and
// the char pointers libical hands out belong to that tree, so what is to outlast the root must be
// copied before the root goes.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The widths the table and PERTERM.STM keep.
constexpr std::size_t TextLength = 50;
constexpr std::size_t InfoLength = 255;
constexpr std::size_t FileLength = 255;
constexpr std::size_t TitleLength = periodic_format::TitleSize - 1;
constexpr std::size_t NotesLength = periodic_format::NotesSize - 1;
constexpr std::size_t DocumentLength = periodic_format::DocumentPathSize - 1;

// The window of an expanded series, with today as its first day: the last day is today + 365.
constexpr int ExpandDays = 366;
// Steps of libical's expansion for one series (a secondly rule from long ago
// must not keep the import busy).
constexpr int MaxSteps = 500000;
// 527040 minutes, used as a limit on both sides of the start; alarmLead reports no alarm for a
// trigger further away than that.
constexpr int MaxLeadMinutes = 366 * 24 * 60;
// The most days one all-day event is entered on.
constexpr int MaxAllDayDays = 366;

// The last day of the years inKeyYears accepts. It serves as the end of a periodic appointment
// whose rule has neither COUNT nor UNTIL, and as the point where the comparison of such a rule
// with its occurrences stops.
DayNumber openEnd() { return DateToDayNumber(31, 12, 2059); }

// A local day and clock time. The time is hours times 100 plus minutes, so 14:30 is 1430;
// differences need it taken apart first, since 1500 - 1430 is not 30 minutes.
struct Moment {
    DayNumber day = 0;
    ClockTime time = 0;
};

// A time of the file in local wall-clock time: another zone converted, an
// all-day date at 0:00, a floating time (or one in a zone nobody knows) as it
// stands.
Moment localMoment(icaltimetype t, icaltimezone* local) {
    // Conversion comes before the day is taken, because it can move the day: 23:00 in New York is
    // already the next day in Berlin. A date without a time is left out of this, or it could slip
    // to the neighbouring day.
    if (!t.is_date && t.zone && local)
        t = icaltime_convert_to_zone(t, local);
    Moment m;
    m.day = DateToDayNumber(t.day, t.month, t.year);
    m.time = t.is_date ? 0 : static_cast<ClockTime>(t.hour * 100 + t.minute);
    return m;
}

// Both ends count: 1 January 1960 and 31 December 2059 are inside.
bool inKeyYears(DayNumber day) {
    const CalendarDate date = DayNumberToDate(day);
    return date.Year >= 1960 && date.Year <= 2059;
}

// The zone a TZID parameter names: the calendar's own VTIMEZONE first, then
// the zone database.
icaltimetype withZone(icalproperty* property, icaltimetype t, icalcomponent* calendar) {
    // A TZID has no meaning for a plain date, and a UTC time is already fixed, so both go back as
    // they came.
    if (t.is_date || icaltime_is_utc(t))
        return t;
    icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (!tzid)
        return t;
    const char* name = icalparameter_get_tzid(tzid);
    if (!name)
        return t;
    // Three lookups, from the most specific to the most general: the file's own definition, then
    // libical's database with the name taken as a TZID, then with the name taken as a location
    // such as Europe/Berlin. If all three fail, the time keeps the zone it came with, and
    // localMoment takes a floating one at face value.
    icaltimezone* zone = calendar ? icalcomponent_get_timezone(calendar, name) : nullptr;
    if (!zone)
        zone = icaltimezone_get_builtin_timezone_from_tzid(name);
    if (!zone)
        zone = icaltimezone_get_builtin_timezone(name);
    // This attaches the zone and leaves the clock digits alone: 09:00 stays 09:00, now in that
    // zone. A conversion here would shift the time.
    if (zone)
        t = icaltime_set_timezone(&t, zone);
    return t;
}

// If one side is a plain date, the calendar day alone decides, so an EXDATE given as a date also
// matches a timed occurrence on that day. Two timed values are compared as moments, which makes
// 10:00 in Berlin equal to 09:00 UTC in winter.
bool sameMoment(icaltimetype a, icaltimetype b) {
    if (a.is_date || b.is_date)
        return a.year == b.year && a.month == b.month && a.day == b.day;
    return icaltime_compare(a, b) == 0;
}

// The days an all-day event covers: DTEND is exclusive, DURATION counts whole
// days (a part of a day counts as one); one without either covers its day.
int allDayDays(icalcomponent* event, icaltimetype start) {
    // An event with a clock time counts as one day even when it runs past midnight, as the callers
    // use the number to enter all-day events on several days.
    if (!start.is_date)
        return 1;
    long long seconds = 0;
    if (icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype t = icalproperty_get_dtend(end);
        if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t))
            return 1;
        // The difference is taken between day numbers, not clock times, so a change to summer time
        // in between does not cost an hour and thereby a day.
        seconds =
            (DateToDayNumber(t.day, t.month, t.year) - DateToDayNumber(start.day, start.month, start.year)) * 86400LL;
    } else if (icalproperty* duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        seconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
    }
    // Adding 86399 rounds up: 1 May to 4 May is 259200 seconds and gives 3, while a duration of 25
    // hours (90000 seconds) gives 2. An end on or before the start gives 0 or less, which the
    // clamp lifts to 1, so callers can rely on 1 to 366.
    const long long days = (seconds + 86399) / 86400;
    return static_cast<int>(std::clamp(days, 1LL, static_cast<long long>(MaxAllDayDays)));
}

// Kinds other than SUMMARY and LOCATION are read through the description getter, so a further kind
// needs a branch of its own here. A missing property and an empty one both come back as "".
std::string propertyText(icalcomponent* event, icalproperty_kind kind) {
    icalproperty* p = icalcomponent_get_first_property(event, kind);
    if (!p)
        return "";
    const char* text = kind == ICAL_SUMMARY_PROPERTY    ? icalproperty_get_summary(p)
                       : kind == ICAL_LOCATION_PROPERTY ? icalproperty_get_location(p)
                                                        : icalproperty_get_description(p);
    return text ? text : "";
}

// Looks for the mark the export writes for a done appointment, since a VEVENT has no completed
// state. Name and value are compared without regard to case, and other X- properties are passed
// over.
bool isDone(icalcomponent* event) {
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        if (name && value && strcasecmp(name, "X-ORVITA-DONE") == 0 && strcasecmp(value, "TRUE") == 0)
            return true;
    }
    return false;
}

// What the texts of one VEVENT become, cut to the widths of the record kind.
struct EventTexts {
    std::string title;
    std::string notes;
    std::string file; // "" when no file is linked
    bool shortened = false;
    bool replaced = false;
};

// The span of an all-day event of several days, for its note; none by default.
struct AllDaySpan {
    DayNumber first = 0;
    DayNumber last = 0;
};

// Gathers the texts in an EventNoteParts and has EventNote build the note from them. The widths
// come from the caller, because the table and the periodic appointments have different ones. It
// changes no counter itself: `shortened` and `replaced` travel in the result until Reader::count
// adds them up.
EventTexts eventTexts(icalcomponent* event, const std::string& seriesNote, std::size_t titleLength,
                      std::size_t notesLength, std::size_t fileLength, AllDaySpan span = {}) {
    EventTexts texts;
    // The Windows-1252 text is thrown away; what matters is whether the conversion succeeded. The
    // caller gets the UTF-8 form, so that the note can still be built from the original
    // characters.
    const auto text = [&](icalproperty_kind kind) {
        bool broken = false;
        std::string utf8 = WellFormedUtf8(propertyText(event, kind), broken);
        std::string win1252;
        texts.replaced = texts.replaced || broken || !Utf8ToWin1252(utf8, win1252);
        return utf8;
    };
    EventNoteParts parts;
    parts.head = seriesNote;
    parts.title = text(ICAL_SUMMARY_PROPERTY);
    parts.description = text(ICAL_DESCRIPTION_PROPERTY);
    parts.location = text(ICAL_LOCATION_PROPERTY);
    parts.allDayFirst = span.first;
    parts.allDayLast = span.last;
    // Has to come before the EventNote call, because the parts handed over there carry the
    // titleLossy flag given to FieldForm here.
    texts.title = FieldForm(parts.title, titleLength, parts.titleLossy);
    parts.titleWidth = titleLength;
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_ATTACH_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_ATTACH_PROPERTY)) {
        icalattach* attach = icalproperty_get_attach(p);
        if (!attach || !icalattach_get_is_url(attach) || !icalattach_get_url(attach))
            continue;
        const std::string url = icalattach_get_url(attach);
        const std::optional<std::string> path = PathOfFileUrl(url);
        // The first attachment that is a file URL and whose path fits the field becomes the linked
        // document. A path that is too long is not cut, as a shortened path would name another
        // file; it goes into the note as an "Anhang: " line, like web links and further files.
        if (texts.file.empty() && path && path->size() <= fileLength) {
            texts.file = *path;
            continue;
        }
        bool broken = false;
        parts.links.push_back("Anhang: " + WellFormedUtf8(url, broken));
        std::string win1252;
        texts.replaced = texts.replaced || broken || !Utf8ToWin1252(parts.links.back(), win1252);
    }
    texts.notes = EventNote(parts, notesLength, texts.shortened);
    return texts;
}

// The first VALARM's moment as minutes before the start; false when there is
// none the program can keep.
bool alarmLead(icalcomponent* event, icalcomponent* calendar, icaltimetype start, icaltimezone* local,
               int& leadMinutes) {
    // A positive result lies before the start, a negative one after it: TRIGGER:-PT15M is -900
    // seconds and gives 15, TRIGGER:PT10M gives -10. Alarms after the first one are not looked at.
    icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT);
    if (!alarm)
        return false;
    icalproperty* p = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (!p)
        return false;
    const struct icaltriggertype trigger = icalproperty_get_trigger(p);
    long long seconds = 0;
    // A trigger can name a fixed moment in place of an offset. Both moments are then brought to
    // local wall-clock minutes, with the clock time taken apart: 1430 becomes 14 * 60 + 30 = 870.
    // An alarm at 14:15 for a start at 14:30 gives -15 minutes, so seconds is -900.
    if (!icaltime_is_null_time(trigger.time)) {
        const Moment alarmAt = localMoment(withZone(p, trigger.time, calendar), local);
        const Moment startAt = localMoment(start, local);
        const long long alarmMinutes = alarmAt.day * 1440LL + alarmAt.time / 100 * 60 + alarmAt.time % 100;
        const long long startMinutes = startAt.day * 1440LL + startAt.time / 100 * 60 + startAt.time % 100;
        seconds = (alarmMinutes - startMinutes) * 60;
    } else {
        seconds = icaldurationtype_as_int(trigger.duration);
        icalparameter* related = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
        // An offset from the end is turned into one from the start by adding the event's length:
        // -PT15M on a one-hour event is -900 + 3600 = 2700 seconds, a lead of -45, which is 45
        // minutes after the start.
        if (related && icalparameter_get_related(related) == ICAL_RELATED_END)
            seconds += icaldurationtype_as_int(icalcomponent_get_duration(event));
    }
    // The division drops the rest towards zero, so a trigger 90 seconds before the start becomes a
    // lead of 1 minute.
    const long long lead = -seconds / 60;
    if (lead > MaxLeadMinutes || lead < -MaxLeadMinutes)
        return false;
    leadMinutes = static_cast<int>(lead);
    return true;
}

// Decides for each VEVENT what it becomes. calendar() collects the changed occurrences and passes
// each event to event(), which takes one of four ways: oneOff for a single event, allDay for a
// single one over several days, periodic for a series the program's own rules can express exactly,
// and expand for the remaining series. The plan is a reference and must outlive the reader.
struct Reader {
    ICalendarPlan& plan;
    DayNumber today;
    icaltimezone* local = LocalZone();
    // RECURRENCE-ID of the changed occurrences, by UID: their series leave them out.
    std::vector<std::pair<std::string, icaltimetype>> changed;

    // Runs once for each appointment built, not once for each VEVENT: an expanded series with a
    // text that is too long adds one for each occurrence entered.
    void count(const EventTexts& texts) {
        plan.shortened += texts.shortened ? 1 : 0;
        plan.replaced += texts.replaced ? 1 : 0;
    }

    // `start` is the occurrence to enter, not necessarily the event's DTSTART; expand calls this
    // once for each day it enters. Texts, state and alarm are read from the event again each time,
    // so the lead stays the same while the reminder's moment moves along with the occurrence.
    AppointmentRecord oneOff(icalcomponent* event, icalcomponent* calendar, icaltimetype start,
                             const std::string& seriesNote) {
        const Moment at = localMoment(start, local);
        const EventTexts texts = eventTexts(event, seriesNote, TextLength, InfoLength, FileLength);
        count(texts);
        AppointmentRecord r;
        r.Termin = MakeDateTimeKey(at.day, at.time);
        r.Text = texts.title;
        r.Info = texts.notes;
        r.File = texts.file;
        r.WithFile = texts.file.empty() ? 0 : 1;
        int lead = 0;
        // Done takes precedence: a done event is stored without a reminder even if it has a
        // VALARM. Mahner is set only together with StatusReminderArmed.
        if (isDone(event)) {
            r.Status = StatusDone;
        } else if (alarmLead(event, calendar, start, local, lead)) {
            r.Status = StatusReminderArmed;
            r.Mahner = ReminderKey(at.day, at.time, lead);
        }
        return r;
    }

    // The periodic appointment that yields exactly the series' occurrences
    // (days and local times, checked through libical's expansion).
    bool periodic(icalcomponent* event, icalproperty* rruleProperty, icaltimetype start, PeriodicAppointment& p) {
        const char* text = icalproperty_get_value_as_string(rruleProperty);
        const Moment first = localMoment(start, local);
        p = PeriodicAppointment{};
        if (!text || !PeriodicRuleOf(text, first.day, p))
            return false;
        p.StartDate = first.day;
        p.Time = first.time;
        p.ReminderTime = first.time;
        p.EndDate = openEnd();
        if (first.day > p.EndDate)
            return false;
        const struct icalrecurrencetype rule = icalproperty_get_rrule(rruleProperty);
        // Without COUNT or UNTIL the list below ends at 31 December 2059, and EndDate stays there.
        const bool bounded = rule.count > 0 || !icaltime_is_null_time(rule.until);
        std::unique_ptr<icalrecur_iterator, void (*)(icalrecur_iterator*)> it(icalrecur_iterator_new(rule, start),
                                                                              icalrecur_iterator_free);
        if (!it)
            return false;
        std::vector<Moment> occurrences;
        int steps = 0;
        for (icaltimetype t = icalrecur_iterator_next(it.get()); !icaltime_is_null_time(t);
             t = icalrecur_iterator_next(it.get())) {
            // A daily rule over the full hundred years takes about 36500 steps and stays far below
            // the limit. A rule for each minute yields 1440 a day and reaches it after some 347
            // days; the series then goes to expand, which has limits of its own.
            if (++steps > MaxSteps)
                return false;
            // An occurrence that comes without a zone gets the one of DTSTART, since localMoment
            // would otherwise read a time from abroad as local. For a floating start the zone is
            // null and the time stays floating.
            if (!t.is_date && !t.zone)
                t.zone = start.zone;
            const Moment m = localMoment(t, local);
            if (m.day > p.EndDate)
                break;
            occurrences.push_back(m);
        }
        if (occurrences.empty() || occurrences.front().day != first.day || occurrences.front().time != first.time)
            return false; // DTSTART not among its own occurrences: readers differ on it
        // The last occurrence sets the end, whichever way the rule is bounded: weekly with COUNT=3
        // from 1 June ends on 15 June. With the end left open, the walk below would meet a fourth
        // week that is not in the list and refuse the rule.
        if (bounded)
            p.EndDate = occurrences.back().day;
        std::size_t next = 0;
        // Walks the days and the list side by side; each day the rule accepts must be the next
        // entry, at the same local time. A series in a zone whose clocks change on other dates
        // than the local ones fails here, because its local time shifts for some weeks. Two
        // occurrences on one day fail as well, as the second finds no day of its own.
        for (DayNumber day = p.StartDate; day <= p.EndDate; ++day) {
            if (!OccursOn(p, day))
                continue;
            if (next >= occurrences.size() || occurrences[next].day != day || occurrences[next].time != p.Time)
                return false;
            ++next;
        }
        // Entries left over are occurrences the translated rule would lose.
        if (next != occurrences.size())
            return false;

        // Built only after the proof: takeTexts counts shortened and replaced texts, and a series
        // refused above is counted by expand instead.
        const EventTexts texts = eventTexts(event, "", TitleLength, NotesLength, DocumentLength);
        takeTexts(p, event, texts);
        return true;
    }

    // The event's texts, document and reminder into a periodic appointment.
    void takeTexts(PeriodicAppointment& p, icalcomponent* event, const EventTexts& texts) {
        count(texts);
        p.Title.Set(texts.title);
        p.Notes.Set(texts.notes);
        p.HasDocument = texts.file.empty() ? 0 : 1;
        p.DocumentPath.Set(texts.file);
        // The alarm's presence alone switches the reminder on. Its lead is not read, since
        // periodic appointments remind at their own time.
        p.Remind = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT) ? 1 : 0;
    }

    // An all-day event of several days: every day of it at 0:00, its note naming the span.
    PeriodicAppointment allDay(icalcomponent* event, icaltimetype start, int days) {
        PeriodicAppointment p{};
        p.StartDate = DateToDayNumber(start.day, start.month, start.year);
        // The first day counts: 3 days from 1 May end on 1 + 3 - 1 = 3 May. An event that runs
        // beyond 2059 ends with the last day of that year. The note below is given this shortened
        // end.
        p.EndDate = std::min(p.StartDate + days - 1, openEnd());
        p.RuleKind = 0; // every day
        const EventTexts texts =
            eventTexts(event, "", TitleLength, NotesLength, DocumentLength, AllDaySpan{p.StartDate, p.EndDate});
        takeTexts(p, event, texts);
        return p;
    }

    // The occurrences in the 366 days from today as one-off appointments.
    void expand(icalcomponent* event, icalcomponent* calendar, icaltimetype start, const std::string& uid) {
        // The window is fixed by `today`, not by the start of the series, so occurrences before
        // today are left out even if the series began years ago.
        const DayNumber last = today + ExpandDays - 1;
        SeriesWindow window{*this, today, last, {}, false};
        if (window.Contains(start))
            window.Add(start); // DTSTART is always the first occurrence
        // libical keeps the position of such a walk in the component itself. Code called from
        // within the loop must therefore not step through the event's properties, or the walk goes
        // on from the wrong place; that is why the rule is handed over and not the event.
        for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY))
            ruleOccurrences(icalproperty_get_rrule(p), start, window);
        for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
            // An RDATE holds either a time or a period; the unused one is null. Of a period only
            // its start is taken.
            const struct icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
            const icaltimetype t =
                withZone(p, icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time, calendar);
            if (!icaltime_is_null_time(t) && icaltime_is_valid_time(t) && window.Contains(t))
                window.Add(t);
        }
        std::vector<icaltimetype>& found = window.found;
        // The rules and RDATE add their finds one after the other, so the list is not in order
        // yet. Sorting before the cut makes the cut drop the latest of the moments found.
        std::sort(found.begin(), found.end(),
                  [](const icaltimetype& a, const icaltimetype& b) { return icaltime_compare(a, b) < 0; });
        if (found.size() > static_cast<std::size_t>(MaxExpandedPerSeries)) {
            found.resize(MaxExpandedPerSeries);
            window.truncated = true;
        }
        ++plan.expandedSeries;
        plan.truncatedSeries += window.truncated ? 1 : 0;
        if (window.continues || window.truncated)
            plan.cutSeries.push_back(seriesName(event) + " bis " + FormatDate(last));
        const std::vector<icaltimetype> excluded = exclusions(event, calendar, uid);
        const std::string note = expandedNote(event, last);
        const int days = allDayDays(event, start);
        plan.multiDaySeries += days > 1 ? 1 : 0;
        for (const icaltimetype& t : found) {
            if (std::any_of(excluded.begin(), excluded.end(), [&](const icaltimetype& x) { return sameMoment(x, t); }))
                continue;
            // An all-day occurrence of several days is entered on each of them.
            for (int day = 0; day < days; ++day) {
                icaltimetype on = t;
                // icaltime_adjust carries over the end of a month: 31 January plus one day is 1
                // February. For timed events `days` is 1 and the loop runs once with an adjustment
                // of 0.
                icaltime_adjust(&on, day, 0, 0, 0);
                // Tested for each day, since a window that starts late in 2059 reaches into years
                // the table's keys do not cover.
                if (inKeyYears(localMoment(on, local).day))
                    plan.oneOff.push_back(oneOff(event, calendar, on, note));
            }
        }
    }

    // The occurrences of a series found in the days first..last, each once.
    struct SeriesWindow {
        // Lent for its local zone only; the window lives on the stack of expand and does not
        // outlast the reader.
        const Reader& reader;
        DayNumber first;
        DayNumber last;
        std::vector<icaltimetype> found;
        bool truncated;
        bool continues = false; // the series has occurrences after the window

        bool Contains(icaltimetype t) const {
            const Moment m = localMoment(t, reader.local);
            return m.day >= first && m.day <= last;
        }
        void Add(icaltimetype t) {
            // DTSTART, several rules and RDATE can name the same moment, which must be entered
            // once. The search is linear; ruleOccurrences stops adding once the list exceeds
            // MaxExpandedPerSeries.
            for (const icaltimetype& f : found)
                if (sameMoment(f, t))
                    return;
            found.push_back(t);
        }
    };

    // The occurrences one RRULE yields in the window.
    void ruleOccurrences(const struct icalrecurrencetype& rule, icaltimetype start, SeriesWindow& window) const {
        std::unique_ptr<icalrecur_iterator, void (*)(icalrecur_iterator*)> it(icalrecur_iterator_new(rule, start),
                                                                              icalrecur_iterator_free);
        if (!it)
            return;
        // Must happen before the first icalrecur_iterator_next, since it moves the point from
        // which the iterator yields.
        if (rule.count == 0)
            skipToWindow(it.get(), rule, start);
        int steps = 0;
        // DTSTART counts in COUNT even where the rule does not yield it.
        int left = rule.count > 0 ? rule.count : -1; // what the rule may still give
        bool first = true;
        for (icaltimetype t = icalrecur_iterator_next(it.get()); !icaltime_is_null_time(t) && left != 0;
             t = icalrecur_iterator_next(it.get())) {
            // The list may grow to one more than is kept. That extra entry shows there was
            // something to cut: a series with exactly MaxExpandedPerSeries occurrences is not
            // reported as truncated.
            if (++steps > MaxSteps || window.found.size() > static_cast<std::size_t>(MaxExpandedPerSeries)) {
                window.truncated = true;
                break;
            }
            if (!t.is_date && !t.zone)
                t.zone = start.zone;
            // With COUNT=3, DTSTART on a Wednesday and a rule for Mondays, `left` drops from 3 to
            // 2 here because DTSTART used one. Two Mondays follow, and together with DTSTART that
            // makes 3. With COUNT=1 nothing is left and the loop ends without a Monday.
            if (first && left > 0 && !sameMoment(t, start))
                --left; // DTSTART took one
            first = false;
            if (left == 0)
                break;
            if (left > 0)
                --left;
            // Comes after the counting, so that only an occurrence COUNT still grants marks the
            // series as going on. Stopping here relies on the iterator yielding its times in
            // ascending order.
            if (localMoment(t, local).day > window.last) {
                window.continues = true;
                break;
            }
            if (window.Contains(t))
                window.Add(t);
        }
    }

    // Straight to the window: a long series need not be walked from its start
    // (only without COUNT, which counts from the start).
    void skipToWindow(icalrecur_iterator* it, const struct icalrecurrencetype& rule, icaltimetype start) const {
        icaltimetype from = start;
        // One day earlier than the window. Midnight falls at different moments in different zones,
        // and the margin keeps an occurrence early on the first day from being skipped; Contains
        // drops what is too early.
        const CalendarDate d = DayNumberToDate(today - 1);
        // For a start with a zone, yesterday's local midnight is converted into that zone, because
        // the iterator works in the zone of DTSTART. Dates and floating times have nothing to
        // convert and just get the new day at 0:00.
        if (!start.is_date && start.zone && local) {
            icaltimetype day = icaltime_null_time();
            day.year = d.Year;
            day.month = d.Month;
            day.day = d.Day;
            day = icaltime_set_timezone(&day, local);
            from = icaltime_convert_to_zone(day, const_cast<icaltimezone*>(start.zone));
        } else {
            from.year = d.Year;
            from.month = d.Month;
            from.day = d.Day;
            from.hour = from.minute = from.second = 0;
        }
        // Moves forwards only: a series that starts later than yesterday keeps its own beginning.
        // If UNTIL is not after the new point, the iterator is left at DTSTART and runs to its own
        // end.
        if (icaltime_compare(from, start) > 0 &&
            (icaltime_is_null_time(rule.until) || icaltime_compare(from, rule.until) < 0))
            icalrecur_iterator_set_start(it, from);
    }

    // EXDATE and the changed occurrences: the moments a series leaves out.
    std::vector<icaltimetype> exclusions(icalcomponent* event, icalcomponent* calendar, const std::string& uid) const {
        std::vector<icaltimetype> excluded;
        for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
            excluded.push_back(withZone(p, icalproperty_get_exdate(p), calendar));
        // A changed occurrence is a VEVENT of its own with the UID of its series, and it is
        // imported as such. Its RECURRENCE-ID names the original moment, which must go from the
        // series, or the appointment would stand at its old and its new time.
        for (const auto& [changedUid, when] : changed)
            if (changedUid == uid)
                excluded.push_back(when);
        return excluded;
    }

    // What the note of each expanded occurrence says about its series.
    std::string expandedNote(icalcomponent* event, DayNumber last) const {
        const char* rule = nullptr;
        if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY))
            rule = icalproperty_get_value_as_string(p);
        std::string shown = rule ? StoredTextOf(rule).text : std::string("RDATE");
        // 57 characters and three dots keep the rule at 60, so that it takes little of the limited
        // width of the note.
        if (shown.size() > 60)
            shown = shown.substr(0, 57) + "...";
        // The umlaut stands in a literal of its own because a hex escape swallows the hex digits
        // that follow: the b and e of "bernommen" would be read as part of the number. The other
        // split texts here have the same reason.
        return "Serie (" + shown + ") als Einzeltermine vom " + FormatDate(today) + " bis " + FormatDate(last) +
               " \xFC"
               "bernommen.";
    }

    // The summary's start as the report names an event: a few words, however long it is.
    static std::string shortTitle(icalcomponent* event) {
        icalproperty* p = icalcomponent_get_first_property(event, ICAL_SUMMARY_PROPERTY);
        const char* summary = p ? icalproperty_get_summary(p) : nullptr;
        // A character takes at most 4 bytes in UTF-8, so 160 bytes hold at least the 40 characters
        // shown below, and a very long summary is not converted in full. Line breaks become
        // blanks, since the report gives each series one line.
        std::string title = StoredTextOf(std::string_view(summary ? summary : "").substr(0, 160)).text;
        std::replace(title.begin(), title.end(), '\r', ' ');
        std::replace(title.begin(), title.end(), '\n', ' ');
        if (title.size() > 40)
            title = title.substr(0, 37) + "...";
        return title;
    }

    // "Title" (the rule) of a series, for the summary.
    std::string seriesName(icalcomponent* event) const {
        const std::string title = shortTitle(event);
        const char* rule = nullptr;
        if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY))
            rule = icalproperty_get_value_as_string(p);
        std::string shown = rule ? StoredTextOf(rule).text : std::string("RDATE");
        if (shown.size() > 60)
            shown = shown.substr(0, 57) + "...";
        // \x84 and \x93 are the opening and closing German quotation marks in Windows-1252, the
        // character set of the report.
        return "\x84" + title + "\x93 (" + shown + ")";
    }

    // A rule libical could not read leaves only its error behind.
    void noteUnreadableRules(icalcomponent* event) {
        for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_XLICERROR_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_XLICERROR_PROPERTY)) {
            const char* text = icalproperty_get_xlicerror(p);
            if (!text)
                continue;
            const std::string error = text;
            for (const char* kind : {"RRULE", "RDATE", "EXDATE", "EXRULE"}) {
                if (error.find(std::string(" ") + kind + " property") == std::string::npos)
                    continue;
                // "property: " is 10 characters long, so the rule's text begins at colon + 10. If
                // the message has no such part, the series is named with an empty rule.
                const std::size_t colon = error.find("property: ");
                std::string rule = colon == std::string::npos ? std::string() : error.substr(colon + 10, 64);
                if (rule.size() > 60)
                    rule = rule.substr(0, 57) + "...";
                // shortTitle looks up SUMMARY in the same event and so moves the position the
                // outer loop depends on. The return right after it is therefore needed for more
                // than brevity.
                plan.unreadableRules.push_back("\x84" + shortTitle(event) + "\x93 (" + kind + ":" +
                                               StoredTextOf(rule).text + ")");
                return; // one line per event is enough to name it
            }
        }
    }

    // Counts the event before anything can leave it out, so plan.events is the number of VEVENTs
    // in the file, and the report can set it against what was stored.
    void event(icalcomponent* event, icalcomponent* calendar) {
        ++plan.events;
        noteUnreadableRules(event);
        icalproperty* dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
        if (!dtstart) {
            ++plan.withoutStart;
            return;
        }
        const icaltimetype start = withZone(dtstart, icalproperty_get_dtstart(dtstart), calendar);
        // The order matters: the month is checked before icaltime_days_in_month is asked about it.
        // A date such as 30 February ends here, because the day numbers used from here on need a
        // real calendar date.
        if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start) || start.year < 1 || start.month < 1 ||
            start.month > 12 || start.day < 1 || start.day > icaltime_days_in_month(start.month, start.year)) {
            ++plan.withoutStart;
            return;
        }
        const char* uidText = icalcomponent_get_uid(event);
        const std::string uid = uidText ? uidText : "";
        icalproperty* rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
        const bool series = rrule || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY);
        const int days = allDayDays(event, start);
        if (!series) {
            // Applies to single events. A series may start long before 1960 and still have
            // occurrences in the window, so expand checks the years day by day.
            if (!inKeyYears(localMoment(start, local).day)) {
                ++plan.outsideYears;
                return;
            }
            if (days > 1) {
                plan.periodic.push_back(allDay(event, start, days));
                ++plan.multiDay;
                return;
            }
            plan.oneOff.push_back(oneOff(event, calendar, start, ""));
            return;
        }
        const bool plain =
            rrule && !icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY) &&
            !icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY) &&
            !icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY) &&
            std::none_of(changed.begin(), changed.end(), [&](const auto& entry) { return entry.first == uid; });
        PeriodicAppointment p;
        // A series whose occurrences last several days cannot become one periodic appointment, and
        // is expanded on each of its days.
        if (plain && days == 1 && periodic(event, rrule, start, p)) {
            plan.periodic.push_back(p);
            return;
        }
        expand(event, calendar, start, uid);
    }

    // Two passes, because a changed occurrence may stand before or after its series in the file,
    // and the series must know about it when its turn comes. Entries from earlier calendars of the
    // same file stay in the list.
    void calendar(icalcomponent* calendar) {
        for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            icalproperty* id = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY);
            const char* uid = icalcomponent_get_uid(e);
            if (id && uid)
                changed.emplace_back(uid, withZone(id, icalproperty_get_recurrenceid(id), calendar));
        }
        for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
             e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
            event(e, calendar);
    }
};

// Hands libical the text a line at a time, in pieces of at most `size` - 1
// bytes as fgets would. libical's own string reader looks for the end of the
// line again for every piece, which makes one long line cost its length
// squared; here each line end is found once. A property (a line with its
// folded continuations) is handed on up to MaxPropertyBytes only: nothing
// the import keeps comes near that, and libical's copies of a longer value
// would cost memory for nothing.
constexpr std::size_t MaxPropertyBytes = 1 << 20;

// The bytes from `at` to `lineEnd` are what remains of the current line; once they meet, the next
// line is looked up. propertyBytes runs on over folded lines and goes back to 0 at a line that
// does not begin with a blank or a tab. The text is only viewed and must outlive the parse.
struct LineSource {
    std::string_view text;
    std::size_t at = 0;
    std::size_t lineEnd = 0;       // just past the current line's '\n'
    std::size_t propertyBytes = 0; // handed on of the current property
};

// Called by libical until it returns null, with `data` the LineSource given to the parser. A line
// longer than the buffer is spread over several calls; libical sees from the missing line end that
// more follows.
char* nextPiece(char* piece, std::size_t size, void* data) {
    LineSource& source = *static_cast<LineSource*>(data);
    // A piece needs room for one byte and the closing zero.
    if (size < 2)
        return nullptr;
    const std::string_view text = source.text;
    for (;;) {
        if (source.at >= text.size())
            return nullptr;
        if (source.at < source.lineEnd)
            break;
        const std::size_t newline = text.find('\n', source.at);
        source.lineEnd = newline == std::string_view::npos ? text.size() : newline + 1;
        const bool continuation = text[source.at] == ' ' || text[source.at] == '\t';
        if (!continuation)
            source.propertyBytes = 0;
        else if (source.propertyBytes >= MaxPropertyBytes)
            source.at = source.lineEnd; // a continuation past the limit is dropped whole
    }
    std::size_t end = source.lineEnd;
    if (source.propertyBytes >= MaxPropertyBytes) {
        // Past the limit: on to the line's end, which libical still needs.
        std::size_t ending = end;
        // For a line that crosses the limit, the rest is skipped up to its CR LF, which is still
        // handed on; otherwise libical would take the next property for more of this one. The max
        // keeps the position from moving back when the CR has already been handed on.
        if (ending > source.at && text[ending - 1] == '\n')
            --ending;
        if (ending > source.at && text[ending - 1] == '\r')
            --ending;
        source.at = std::max(source.at, ending);
    } else {
        end = std::min(end, source.at + (MaxPropertyBytes - source.propertyBytes));
    }
    const std::size_t n = std::min(size - 1, end - source.at);
    std::memcpy(piece, text.data() + source.at, n);
    piece[n] = '\0';
    source.at += n;
    source.propertyBytes += n;
    return piece;
}

// The caller owns the returned tree, which outlives the parser. The LineSource can live on the
// stack, since it is read only during icalparser_parse.
icalcomponent* parseCalendar(std::string_view text) {
    icalparser* parser = icalparser_new();
    if (!parser)
        return nullptr;
    LineSource source{text};
    icalparser_set_gen_data(parser, &source);
    icalcomponent* root = icalparser_parse(parser, nextPiece);
    icalparser_free(parser);
    return root;
}

// The text with the separators of RRULE and EXRULE lines unescaped: some
// programs write FREQ=DAILY\;COUNT=10, as if the rule were a text value.
std::string withRuleSeparators(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool rule = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(at, end - at);
        const bool continuation = !line.empty() && (line.front() == ' ' || line.front() == '\t');
        if (!continuation) {
            // Six characters are enough to tell EXRULE, the longer of the two names. A folded
            // continuation has no name and keeps the answer of the line it belongs to.
            std::string head(line.substr(0, 6));
            for (char& c : head)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            rule = head.starts_with("RRULE") || head.starts_with("EXRULE");
        }
        if (!rule) {
            out.append(line);
        } else {
            for (std::size_t i = 0; i < line.size(); ++i) {
                // Only the backslash is left out; the next round copies the separator. In other
                // lines the backslash stays, since in a text value \; and \, are proper escapes.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == ';' || line[i + 1] == ','))
                    continue;
                out += line[i];
            }
        }
        at = end;
    }
    return out;
}

// Whether the first line that is not blank opens a calendar.
bool opensCalendar(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return false;
    constexpr std::string_view opening = "BEGIN:VCALENDAR";
    // substr returns less than asked for near the end of the text, hence the comparison of sizes
    // first. What follows the opening on that line is not looked at.
    const std::string_view line = text.substr(begin, opening.size());
    return line.size() == opening.size() && std::equal(line.begin(), line.end(), opening.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           });
}

} // namespace

// Hands over the bytes as they are, without decoding. On false, `error` holds a German sentence in
// Windows-1252, and `bytes` may already contain the beginning of the file.
bool LoadCalendarFile(const std::string& path, std::string& bytes, std::string& error) {
    int problem = 0;
    const int fd = OpenRegularFile(path, O_RDONLY, problem);
    if (fd < 0) {
        error = problem == NotARegularFile ? "Die Datei ist keine gew\xF6hnliche Datei."
                                           : "Die Datei l\xE4sst sich nicht \xF6"
                                             "ffnen.";
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || static_cast<std::uint64_t>(info.st_size) > MaxCalendarFileSize) {
        ::close(fd);
        error = "Die Datei ist zu gro\xDF (mehr als 64 MB).";
        return false;
    }
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            ::close(fd);
            error = "Die Datei l\xE4sst sich nicht lesen.";
            return false;
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(n));
        // The file can grow between fstat and the last read, so the limit is checked on what has
        // actually arrived.
        if (bytes.size() > MaxCalendarFileSize) {
            ::close(fd);
            error = "Die Datei ist zu gro\xDF (mehr als 64 MB).";
            return false;
        }
    }
    ::close(fd);
    return true;
}

// False means there is nothing to import; the plan is then empty, as it is reset first and the
// last test fails only without a single VEVENT. True can still mean an empty result, if the events
// were all left out; the plan's counters tell why.
bool ReadICalendar(std::string_view text, DayNumber today, ICalendarPlan& plan, std::string& error) {
    plan = {};
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        error = "Die Datei ist leer.";
        return false;
    }
    // libical works on zero-terminated strings and would take a zero byte for the end of a piece.
    if (text.find('\0') != std::string_view::npos) {
        error = "Die Datei ist keine Kalenderdatei (sie enth\xE4lt Bin\xE4rdaten).";
        return false;
    }
    if (!opensCalendar(text)) {
        error = "Die Datei ist keine Kalenderdatei im iCalendar-Format (BEGIN:VCALENDAR fehlt am Anfang).";
        return false;
    }
    const std::string mended = withRuleSeparators(text);
    Component root(parseCalendar(mended));
    if (!root) {
        error = "Die Kalenderdatei ist unvollst\xE4ndig oder besch\xE4"
                "digt; sie l\xE4sst sich nicht lesen.";
        return false;
    }
    // A file with one calendar has the VCALENDAR as its root; with several, libical puts them
    // under a root of its own. The zones are dealt with before the Reader starts, because withZone
    // asks the calendar for its VTIMEZONEs first.
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        DropUnboundedZones(root.get());
    } else {
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            DropUnboundedZones(c);
    }
    Reader reader{plan, today, LocalZone(), {}};
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        reader.calendar(root.get());
    } else {
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
            reader.calendar(c);
    }
    if (plan.events == 0) {
        error = "Die Kalenderdatei enth\xE4lt keine Termine (VEVENT).";
        return false;
    }
    return true;
}

// Stops at the first failure and does not take back what is already stored; the counts say how far
// it came. `complete` turns true only at the end, and `error` then has its initial value. Insert
// reports no reason of its own, so a refusal is passed on as ENOMEM.
ICalendarStored StoreICalendarPlan(const ICalendarPlan& plan, AppointmentTable& table, PeriodicCollection& periodic) {
    ICalendarStored stored;
    for (const AppointmentRecord& r : plan.oneOff) {
        table.ClearBuffer();
        StoreAppointment(r, table);
        if (!table.Append()) {
            stored.error = table.LastWriteStatus();
            return stored;
        }
        ++stored.oneOff;
    }
    for (const PeriodicAppointment& p : plan.periodic) {
        if (periodic.Insert(p) < 0) {
            stored.error = ENOMEM;
            return stored;
        }
        ++stored.periodic;
    }
    stored.complete = true;
    return stored;
}

// After a failure the number of lost appointments is the plan less what was stored: 5 one-off and
// 2 periodic planned, 3 stored, gives 4. It counts appointments, not VEVENTs, so it can be larger
// than the number of events in the file.
std::string ImportSummary(const ICalendarPlan& plan, const ICalendarStored& stored) {
    // A failed import says so first, with the reason; never "beendet".
    std::string text = stored.complete
                           ? std::string("Import beendet!\r\n\r\n")
                           : "Der Import wurde abgebrochen: " +
                                 CountText(static_cast<int>(plan.oneOff.size() + plan.periodic.size()) - stored.oneOff -
                                               stored.periodic,
                                           "Termin konnte", "Termine konnten") +
                                 " nicht gespeichert werden (" + SystemErrorText(stored.error) + ").\r\n\r\n";
    text += CountText(plan.events, "Termin", "Termine") + " in der Datei; " +
            CountText(stored.oneOff, "Termin", "Termine") + " und " +
            CountText(stored.periodic, "periodischer Termin", "periodische Termine") +
            " \xFC"
            "bernommen.";
    // Stays silent for a count of 0, so the report mentions only what happened in this import.
    const auto line = [&text](int n, const char* one, const char* many) {
        if (n > 0)
            text += "\r\n" + CountText(n, one, many);
    };
    line(plan.expandedSeries,
         "Serie l\xE4sst sich nicht als periodischer Termin fassen und wurde f\xFCr die n\xE4"
         "chsten 366 Tage als Einzeltermine \xFC"
         "bernommen (die Notiz sagt es).",
         "Serien lassen sich nicht als periodischer Termin fassen und wurden f\xFCr die n\xE4"
         "chsten 366 Tage als Einzeltermine \xFC"
         "bernommen (die Notiz sagt es).");
    line(plan.multiDay,
         "ganzt\xE4giger Termin \xFC"
         "ber mehrere Tage steht als t\xE4glicher periodischer Termin an jedem seiner Tage (der Export gibt ihn als "
         "einen Termin zur\xFC"
         "ck).",
         "ganzt\xE4gige Termine \xFC"
         "ber mehrere Tage stehen als t\xE4gliche periodische Termine an jedem ihrer Tage (der Export gibt jeden als "
         "einen Termin zur\xFC"
         "ck).");
    line(plan.multiDaySeries,
         "dieser Serien hat ganzt\xE4gige Termine \xFC"
         "ber mehrere Tage; jeder ihrer Tage steht als Einzeltermin im Kalender.",
         "dieser Serien haben ganzt\xE4gige Termine \xFC"
         "ber mehrere Tage; jeder ihrer Tage steht als Einzeltermin im Kalender.");
    // The 2000 is part of the text and not taken from MaxExpandedPerSeries; a change to the
    // constant has to be made here too. The same holds for the 366 days above and ExpandDays.
    line(plan.truncatedSeries, "dieser Serien wurde nach 2000 Terminen abgeschnitten.",
         "dieser Serien wurden nach 2000 Terminen abgeschnitten.");
    // Shows at most ten names, so that the message stays readable: of 13, ten are listed and "und
    // 3 weitere" follows. The subtraction is unsigned and is reached only above ten.
    const auto listed = [&text](const std::vector<std::string>& names, const char* head) {
        if (names.empty())
            return;
        text += std::string("\r\n") + head;
        for (std::size_t i = 0; i < names.size() && i < 10; ++i)
            text += "\r\n  " + names[i];
        if (names.size() > 10)
            text += "\r\n  und " + NumberText(static_cast<int>(names.size() - 10)) + " weitere";
    };
    listed(plan.cutSeries, "Nur bis zum genannten Tag eingetragen; sp\xE4tere Termine dieser Serien fehlen:");
    listed(plan.unreadableRules, "Diese Regeln lie\xDF"
                                 "en sich nicht lesen; von ihren Serien steht nur der erste Termin im Kalender:");
    line(plan.withoutStart, "Termin ohne g\xFCltigen Beginn wurde ausgelassen.",
         "Termine ohne g\xFCltigen Beginn wurden ausgelassen.");
    line(plan.outsideYears,
         "Termin au\xDF"
         "erhalb der Jahre 1960 bis 2059 wurde ausgelassen.",
         "Termine au\xDF"
         "erhalb der Jahre 1960 bis 2059 wurden ausgelassen.");
    line(plan.shortened, "Termin hatte einen zu langen Text; er wurde gek\xFCrzt.",
         "Termine hatten zu lange Texte; sie wurden gek\xFCrzt.");
    line(plan.replaced,
         "Termin enthielt Zeichen au\xDF"
         "erhalb von Windows-1252; der Text steht in seiner n\xE4"
         "chsten Form (ohne fehlendes Zeichen, in lateinischer Schrift, sonst ?), das Original in der Notiz, und der "
         "Export gibt es zur\xFC"
         "ck.",
         "Termine enthielten Zeichen au\xDF"
         "erhalb von Windows-1252; ihr Text steht in seiner n\xE4"
         "chsten Form (ohne fehlendes Zeichen, in lateinischer Schrift, sonst ?), das Original in der Notiz, und der "
         "Export gibt es zur\xFC"
         "ck.");
    return text;
}

} // namespace orvita
