// The iCalendar reader on arbitrary bytes: a clear refusal or a plan whose
// records fit their fields, with keys that name moments of 1960..2059 and
// periodic rules that occur; never a crash, a hang or a read beyond the input.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "appointments/core/ICalendarImport.h"
#include "appointments/core/ICalendarRules.h"
#include "util/DateTimeKey.h"

using namespace orvita;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool zone = [] { return setenv("TZ", "Europe/Berlin", 1) == 0; }();
    (void)zone;
    ICalendarPlan plan;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!ReadICalendar(text, DateToDayNumber(22, 12, 2026), plan, error)) {
        if (error.empty() || !plan.oneOff.empty() || !plan.periodic.empty())
            std::abort();
        return 0;
    }
    for (const AppointmentRecord& r : plan.oneOff) {
        if (r.Termin.size() != 10 || r.Text.size() > 50 || r.Info.size() > 255 || r.File.size() > 255)
            std::abort();
        if (MakeDateTimeKey(ParseKeyDate(r.Termin), ParseKeyTime(r.Termin)) != r.Termin)
            std::abort();
    }
    for (const PeriodicAppointment& p : plan.periodic)
        if (!RRuleOf(p) || p.EndDate < p.StartDate)
            std::abort();
    return 0;
}
