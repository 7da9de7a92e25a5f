/*
 * Turns the BDAY dates of vCards into yearly appointments and adds those not yet in the periodic
 * collection. ReadCardBirthdays yields one entry for each readable card whose first BDAY is a
 * usable date. AddBirthdays builds an appointment from each with BirthdayAppointment, looks for it
 * among the existing ones and inserts it if it is new; BirthdaysReport words the resulting counts
 * in German. Names are converted to Windows-1252 on reading, so the later steps work on
 * single-byte text.
 */
#include "exchange/core/VCardBirthdays.h"

#include "database/PeriodicRules.h"
#include "exchange/core/VCardText.h"
#include "platform/Charset.h"
#include "util/NumberText.h"

#include <algorithm>

namespace orvita {
namespace {

constexpr int LastYear = 2059;

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Day, month and (0 when absent) year of a BDAY date; false for anything else.
bool readDate(std::string value, CardBirthday& into) {
    // A time after T is dropped; without a T, find gives npos and the whole value stays.
    value = value.substr(0, value.find('T'));
    const bool noYear = value.rfind("--", 0) == 0;
    std::string digits;
    for (char c : value)
        if (c != '-')
            digits += c;
    if (!allDigits(digits))
        return false;
    // With the dashes removed, "--0412" leaves 0412 (month 4, day 12) and "1985-04-12" leaves
    // 19850412; the leading "--" decides which length is accepted.
    if (noYear && digits.size() == 4) {
        into.year = 0;
        into.month = std::stoi(digits.substr(0, 2));
        into.day = std::stoi(digits.substr(2, 2));
    } else if (!noYear && digits.size() == 8) {
        into.year = std::stoi(digits.substr(0, 4));
        into.month = std::stoi(digits.substr(4, 2));
        into.day = std::stoi(digits.substr(6, 2));
    } else {
        return false;
    }
    if (into.month < 1 || into.month > 12 || into.day < 1)
        return false;
    // Without a year the day is measured in a leap year, so --0229 counts.
    const int year = into.year > 0 ? into.year : 2000;
    return into.day <= DaysInMonth(MakeDate(1, into.month, year));
}

std::string win1252Name(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        // A byte that starts no valid sequence gives length 0 and is skipped alone, so the loop
        // still advances.
        const std::size_t length = Utf8SequenceLength(utf8, i);
        if (length == 0) {
            out += '?';
            ++i;
            continue;
        }
        std::string one;
        if (Utf8ToWin1252(utf8.substr(i, length), one))
            out += one;
        else
            out += '?';
        i += length;
    }
    return out;
}

std::string cardName(const VCard& card) {
    std::string fn, n;
    for (const VCardProperty& p : card.properties) {
        if (p.name == "FN" && fn.empty())
            fn = UnescapeText(p.value);
        if (p.name == "N" && n.empty()) {
            // The first part is the family name, the second the given name: "Muster;Anna" gives
            // "Anna Muster".
            const std::vector<std::string> parts = SplitValue(p.value, ';');
            const std::string family = parts.size() > 0 ? parts[0] : "";
            const std::string given = parts.size() > 1 ? parts[1] : "";
            n = given + (given.empty() || family.empty() ? "" : " ") + family;
        }
    }
    const auto trimmed = [](std::string text) {
        const auto first = text.find_first_not_of(" \t\r\n");
        const auto last = text.find_last_not_of(" \t\r\n");
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    };
    // Trimmed before the choice, so an FN of nothing but blanks falls back to N.
    fn = trimmed(fn);
    return win1252Name(fn.empty() ? trimmed(n) : fn);
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + NumberText(n); }

bool sameBirthday(const PeriodicAppointment& a, const PeriodicAppointment& b) {
    const std::optional<YearlyDay> x = YearlyDayOf(a);
    const std::optional<YearlyDay> y = YearlyDayOf(b);
    // The year of birth, kept in the notes, is not compared; an appointment without a yearly day
    // matches nothing.
    return x && y && x->day == y->day && x->month == y->month && a.Title.Text() == b.Title.Text();
}

} // namespace

std::vector<CardBirthday> ReadCardBirthdays(std::string_view vcardText) {
    std::vector<CardBirthday> found;
    ReadVCards(vcardText, [&](VCardEntry& entry) {
        if (!entry.readable)
            return;
        for (const VCardProperty& p : entry.card.properties) {
            if (p.name != "BDAY")
                continue;
            CardBirthday birthday;
            if (readDate(UnescapeText(p.value), birthday)) {
                birthday.name = cardName(entry.card);
                found.push_back(birthday);
            }
            // Only the first BDAY counts, even when its date cannot be read.
            break;
        }
    });
    return found;
}

PeriodicAppointment BirthdayAppointment(const CardBirthday& birthday, DayNumber today) {
    PeriodicAppointment p{};
    const int year = DayNumberToDate(today).Year;
    // The year is capped so that the start cannot pass the end on 31.12.2059.
    p.StartDate = DateToDayNumber(1, 1, std::min(year, LastYear));
    p.EndDate = DateToDayNumber(31, 12, LastYear);
    p.RuleKind = 3;
    // Day and month are stored counting from 0: 12 April becomes 11 and 3.
    p.Ordinal = static_cast<std::int16_t>(birthday.day - 1);
    p.MonthWeekDay = static_cast<std::int16_t>(birthday.month - 1);
    std::string title = "Geburtstag " + birthday.name;
    // The cut title is also what sameBirthday compares, so a long name imported again is still
    // recognised.
    title.resize(std::min(title.size(), periodic_format::TitleSize - 1));
    p.Title.Set(title);
    if (birthday.year > 0)
        p.Notes.Set("geboren am " + twoDigits(birthday.day) + "." + twoDigits(birthday.month) + "." +
                    NumberText(birthday.year));
    return p;
}

BirthdaysAdded AddBirthdays(PeriodicCollection& periodic, const std::vector<CardBirthday>& birthdays, DayNumber today) {
    BirthdaysAdded added;
    for (const CardBirthday& birthday : birthdays) {
        const PeriodicAppointment p = BirthdayAppointment(birthday, today);
        bool present = false;
        // Appointments inserted earlier in this loop are searched too, so a birthday given twice
        // is added once.
        for (int i = 0; i < periodic.Count() && !present; ++i)
            present = sameBirthday(*periodic.At(i), p);
        if (present) {
            ++added.present;
            continue;
        }
        // A negative result is taken as a full collection; the remaining birthdays are then
        // neither added nor counted.
        if (periodic.Insert(p) < 0) {
            added.full = true;
            break;
        }
        ++added.added;
    }
    return added;
}

std::string BirthdaysReport(const BirthdaysAdded& added) {
    std::string text = NumberText(added.added) + (added.added == 1 ? " Geburtstag" : " Geburtstage") +
                       " als j\xE4hrliche Termine \xFC"
                       "bernommen";
    if (added.present > 0)
        text += " (" + NumberText(added.present) + (added.present == 1 ? " war" : " waren") + " schon vorhanden)";
    text += ".";
    if (added.full)
        text += "\r\nEs sind keine weiteren periodischen Termine m\xF6glich!";
    return text;
}

} // namespace orvita
