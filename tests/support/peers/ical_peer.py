#!/usr/bin/python3
"""An independent reader of our calendar files: python3-icalendar parses the
file, python3-dateutil expands each RRULE. One line per VEVENT:

  UID<TAB>SUMMARY<TAB>DTSTART<TAB>DESCRIPTION (\\n for line breaks)<TAB>flags<TAB>days

flags: "done" for X-ORVITA-DONE:TRUE, "alarm=<minutes before>", "attach=<url>",
comma separated. days: the dates (YYYY-MM-DD) the RRULE yields in the DAYS
days from DTSTART (argument 2, default 731), less its EXDATEs, comma
separated; "-" without RRULE. Every occurrence must keep DTSTART's time of day, or the line says
"time-drift".
"""
import datetime
import sys

import icalendar
from dateutil import rrule


def main():
    data = open(sys.argv[1], "rb").read()
    days = int(sys.argv[2]) if len(sys.argv) > 2 else 731
    cal = icalendar.Calendar.from_ical(data)
    for ev in cal.walk("VEVENT"):
        start = ev.decoded("dtstart")
        flags = []
        if str(ev.get("X-ORVITA-DONE", "")).upper() == "TRUE":
            flags.append("done")
        for alarm in ev.walk("VALARM"):
            trigger = alarm.decoded("trigger")
            flags.append("alarm=%d" % (-trigger.total_seconds() // 60))
        attach = ev.get("attach")
        if attach is not None:
            flags.append("attach=" + str(attach))
        occurrences = "-"
        if ev.get("rrule") is not None:
            text = ev.get("rrule").to_ical().decode()
            rule = rrule.rrulestr(text, dtstart=start)
            end = start + datetime.timedelta(days=days)
            # EXDATEs by wall-clock time: the expansion keeps DTSTART's UTC
            # offset across a change to summer time, the EXDATE has its own.
            excluded = set()
            exdates = ev.get("exdate")
            for group in exdates if isinstance(exdates, list) else ([exdates] if exdates is not None else []):
                excluded.update(d.dt.replace(tzinfo=None) for d in group.dts)
            found = [o for o in rule.between(start, end, inc=True) if o.replace(tzinfo=None) not in excluded]
            if any(o.time() != start.time() for o in found):
                occurrences = "time-drift"
            else:
                occurrences = ",".join(o.date().isoformat() for o in found)
        description = str(ev.get("description", "")).replace("\n", "\\n")
        print("\t".join([str(ev.get("uid")), str(ev.get("summary", "")), start.isoformat(), description,
                         ",".join(flags), occurrences]))


main()
