/*
 * Lists one day's appointments by merging two sources: table records, read in table order, and the
 * periodic appointments that occur on the day. DayStartRecord finds where to begin, and DayRowWalk
 * then hands out one row code per call, holding back a table row until the periodic ones due
 * before it are out. The functions for marks, time and text read the table's current record, so
 * they must be called before the table is moved again. AgendaText shows the whole sequence and
 * turns it into plain text.
 */
#include "database/AppointmentDay.h"

#include "database/HolidayCalendar.h"

#include "database/PeriodicRules.h"
#include "util/CalendarNames.h"
#include "util/Dates.h"
#include "util/Times.h"

namespace orvita {
namespace {

constexpr int TerminField = 1;
constexpr int TextField = 4;
constexpr std::size_t DayKeyLength = 6;

} // namespace

bool AcceptsAppointment(AppointmentTable& table, const DayRowFilter& filter) {
    // The deletion test comes first and no filter setting overrides it.
    return !table.IsDeleted() && (filter.showDone || !table.IsDone());
}

std::int32_t DayStartRecord(AppointmentTable& table, std::int32_t from, DayNumber day) {
    if (table.RecordCount() == 0)
        return 0;
    // A remembered position may be 0 or lie beyond the end of the table; the search then begins at
    // record 1.
    if (from < 1 || from > table.RecordCount())
        from = 1;
    return table.Locate(TerminField, from, FormatKeyDate(day));
}

DayRowWalk::DayRowWalk(AppointmentTable& table, const PeriodicCollection& periodic, DayNumber day,
                       const DayRowFilter& filter, std::int32_t startRecord)
    : table_(table), periodic_(periodic), filter_(filter), dayKey_(FormatKeyDate(day)), startRecord_(startRecord) {
    // Next() looks only at the first index not yet used, so the rows come out by time only if the
    // collection itself is in time order.
    if (filter_.showPeriodic)
        for (int i = 0; i < periodic_.Count(); ++i)
            if (OccursOn(*periodic_.At(i), day))
                occurring_.push_back(i);
}

void DayRowWalk::findTableRecord() {
    pendingRecord_ = 0;
    if (tableDone_)
        return;
    bool positioned;
    if (!started_) {
        started_ = true;
        // DayStartRecord gives 0 for an empty table; the walk then ends at once and only periodic
        // rows follow.
        positioned = startRecord_ >= 1 && table_.GoToRecord(startRecord_);
    } else {
        // The caller may have moved the table since the last row.
        positioned = (table_.RecordNo() == lastRecord_ || table_.GoToRecord(lastRecord_)) &&
                     table_.MoveTo(DbfTable::MoveNext) == DbfTable::MoveOk;
    }
    while (positioned) {
        // Noted for passed-over records too, so the next step goes on from the last record looked
        // at.
        lastRecord_ = table_.RecordNo();
        const std::string termin = table_.FieldText(TerminField);
        // TERMIN begins with six characters for the date, so comparing these alone tells an
        // earlier day (below 0), this day (0) or a later one.
        const int order = termin.compare(0, DayKeyLength, dayKey_);
        // This relies on the table being in TERMIN order: after the first later day no record of
        // this day can follow.
        if (order > 0)
            break;
        if (order == 0 && AcceptsAppointment(table_, filter_)) {
            pendingRecord_ = lastRecord_;
            pendingTime_ = ParseKeyTime(termin);
            return;
        }
        positioned = table_.MoveTo(DbfTable::MoveNext) == DbfTable::MoveOk;
    }
    // Once set, later calls return at once without moving the table, and Next() gives the
    // remaining periodic rows and then 0 each time.
    tableDone_ = true;
}

std::int32_t DayRowWalk::Next() {
    // A table row still waiting from the last call is kept; searching again would lose it.
    if (pendingRecord_ == 0)
        findTableRecord();
    if (nextPeriodic_ < occurring_.size()) {
        const int index = occurring_[nextPeriodic_];
        // Equal times put the periodic row first. With table rows at 9:00 and 10:00 and periodic
        // ones at 9:00 and 11:00, the order is periodic 9:00, table 9:00, table 10:00, periodic
        // 11:00.
        if (pendingRecord_ == 0 || periodic_.At(index)->Time <= pendingTime_) {
            ++nextPeriodic_;
            return PeriodicRowCode(index);
        }
    }
    if (pendingRecord_ == 0)
        return 0;
    const std::int32_t record = pendingRecord_;
    pendingRecord_ = 0;
    // Periodic rows may have been handed out since this record was found, and the caller may have
    // moved the table meanwhile.
    if (table_.RecordNo() != record)
        table_.GoToRecord(record);
    return record;
}

RowMarks AppointmentMarks(AppointmentTable& table, const DateTimeKey& nowKey) {
    RowMarks marks;
    // The first match wins: an armed reminder whose start has gone by shows as passed, and an
    // appointment starting at this very moment is not passed yet.
    if (table.IsDone())
        marks.status = RowStatus::Done;
    else if (CompareMoments(nowKey, table.FieldText(TerminField)) > 0)
        marks.status = RowStatus::Passed;
    else if (table.IsReminderArmed())
        marks.status = RowStatus::ReminderArmed;
    marks.document = table.HasDocument();
    return marks;
}

RowMarks PeriodicMarks(const PeriodicAppointment& record) {
    RowMarks marks;
    marks.document = record.HasDocument == 1;
    marks.periodic = true;
    return marks;
}

std::string AppointmentTimeText(AppointmentTable& table) {
    const std::string termin = table.FieldRawText(TerminField);
    // Hours stand at positions 6 and 7, minutes at 8 and 9, so "0930" after the date gives
    // "09:30". A shorter text gives no time, and substr would throw if it began past the end.
    if (termin.size() < 10)
        return std::string();
    return termin.substr(6, 2) + ":" + termin.substr(8, 2);
}

std::string AppointmentRowText(AppointmentTable& table) { return table.FieldText(TextField); }

std::string MarksInWords(const RowMarks& marks) {
    std::vector<const char*> words;
    switch (marks.status) {
    case RowStatus::Done: words.push_back("erledigt"); break;
    case RowStatus::Passed: words.push_back("vorbei"); break;
    case RowStatus::ReminderArmed: words.push_back("Erinnerung"); break;
    case RowStatus::None: break;
    }
    if (marks.document)
        words.push_back("Dokument");
    if (marks.periodic)
        words.push_back("periodisch");
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i ? ", " : "") + std::string(words[i]);
    return text;
}

namespace {

std::string marksInParentheses(const RowMarks& marks) {
    const std::string words = MarksInWords(marks);
    // No marks give no brackets, so the row ends with its text.
    return words.empty() ? words : "  (" + words + ")";
}

} // namespace

std::string AgendaText(AppointmentTable& table, const PeriodicCollection& periodic, DayNumber day,
                       const DateTimeKey& nowKey, std::int32_t& from) {
    const CalendarDate date = DayNumberToDate(day);
    std::string text = std::string(WeekDayNames[date.WeekDay]) + ", " + FormatDate(day);
    if (const std::optional<std::string> holiday = HolidayOn(day))
        text += "  " + *holiday;
    text += "\n";
    from = DayStartRecord(table, from, day);
    // The default filter includes done and periodic rows.
    DayRowWalk walk(table, periodic, day, DayRowFilter{}, from);
    for (std::int32_t code = walk.Next(); code != 0; code = walk.Next()) {
        // The sign tells the source: a positive code means the table already stands on the record,
        // while -3 means index 2 of the collection.
        if (code > 0) {
            text += "  " + AppointmentTimeText(table) + "  " + AppointmentRowText(table) +
                    marksInParentheses(AppointmentMarks(table, nowKey)) + "\n";
        } else {
            const PeriodicAppointment& record = *periodic.At(PeriodicIndexOfCode(code));
            text += "  " + FormatTime(record.Time) + "  " + record.Title.Text() +
                    marksInParentheses(PeriodicMarks(record)) + "\n";
        }
    }
    return text;
}

} // namespace orvita
