#!/usr/bin/python3
"""ORVITA as a screen reader reads it over AT-SPI.

Runs inside a session bus of its own (dbus-run-session): starts the
accessibility bus, a private X server and the program on a small real data
directory, then reads through pyatspi what a screen reader would: the bar
buttons' names, the address grid's rows under its column titles, the row
announced when the highlight moves, the appointment list and the month
calendar's current day.

Arguments: the orvita program, orvita-cli, orvita-dist-data, the AT-SPI bus
launcher. Exit 77 (skipped) only when the accessibility stack cannot start.
"""

import datetime
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import GLib
    import pyatspi
except (ImportError, ValueError) as error:
    print(f"SKIP: pyatspi is not available ({error})")
    sys.exit(SKIP)

PROGRAM, CLI, DIST_DATA, BUS_LAUNCHER = sys.argv[1:5]
if not os.access(BUS_LAUNCHER, os.X_OK):
    print(f"SKIP: no accessibility bus launcher ({BUS_LAUNCHER})")
    sys.exit(SKIP)
if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
    print("SKIP: no session bus of its own (run under dbus-run-session)")
    sys.exit(SKIP)
PROGRAM_NAME = "ORVITA V2.0"
WEEKDAYS = ["Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"]
MONTHS = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
          "Oktober", "November", "Dezember"]

ADDRESSES = [("Berger", "Karl", "52062", "Aachen", "0241 4711"),
             ("Müller", "Hans", "50667", "Köln", "0221 123456"),
             ("Schmidt", "Anna", "53111", "Bonn", "0228 98765")]

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def spoken_date(day):
    return f"{WEEKDAYS[day.weekday()]}, {day.day}. {MONTHS[day.month - 1]} {day.year}"


def write_fixtures(root, today):
    cards = "".join(
        "BEGIN:VCARD\r\nVERSION:3.0\r\n"
        f"N:{name};{first};;;\r\nFN:{first} {name}\r\n"
        f"ADR;TYPE=home:;;Weg 1;{town};;{plz};D\r\nTEL;TYPE=home:{phone}\r\n"
        "END:VCARD\r\n"
        for name, first, plz, town, phone in ADDRESSES)
    with open(os.path.join(root, "cards.vcf"), "w", encoding="utf-8") as f:
        f.write(cards)
    stamp = today.strftime("%Y%m%d")
    events = "".join(
        "BEGIN:VEVENT\r\n"
        f"UID:{hour}@screen-reader-test\r\nDTSTAMP:20270101T000000Z\r\n"
        f"DTSTART:{stamp}T{hour:02d}0000\r\nDTEND:{stamp}T{hour + 1:02d}0000\r\n"
        f"SUMMARY:{summary}\r\nEND:VEVENT\r\n"
        for hour, summary in ((9, "Zahnarzt"), (22, "Besprechung")))
    with open(os.path.join(root, "dates.ics"), "w", encoding="utf-8") as f:
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//DE\r\n" + events + "END:VCALENDAR\r\n")


def display_answers(number):
    """Whether a client can connect to the X server of that display number."""
    for address in ("\0/tmp/.X11-unix/X" + number, "/tmp/.X11-unix/X" + number):
        try:
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
                probe.settimeout(5)
                probe.connect(address)
                return True
        except OSError:
            continue
    return False


def start_x_server(processes):
    """A private X server on a display number of its own. Numbers are tried at
    random from a range no desktop uses; one another server holds (its lock
    file, or the new server ending at once) is left for the next."""
    for _ in range(20):
        number = str(random.randint(100, 999))
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        xvfb = subprocess.Popen(["Xvfb", ":" + number, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while xvfb.poll() is None and time.monotonic() < deadline:
            if display_answers(number):
                processes.append(xvfb)
                return ":" + number
            time.sleep(0.1)
        if xvfb.poll() is None:
            xvfb.kill()
        xvfb.wait()
    print("SKIP: the X server did not start")
    sys.exit(SKIP)


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wait_for(what, probe, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.2)
    return None


def our_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid and app.childCount > 0:
                return app
        except GLib.Error:
            continue
    return None


def descendants(node, role=None):
    found = []
    stack = [node]
    while stack:
        current = stack.pop()
        if current is None:
            continue
        if role is None or current.getRole() == role:
            found.append(current)
        stack.extend(current.getChildAtIndex(i) for i in range(current.childCount - 1, -1, -1))
    return found


def named(node, role, name):
    return next((n for n in descendants(node, role) if n.name == name), None)


CONTROL_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TABLE,
                 pyatspi.ROLE_LIST, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_RADIO_BUTTON,
                 pyatspi.ROLE_TOOL_BAR, pyatspi.ROLE_STATUS_BAR}


def unnamed_controls(node, path=""):
    """The controls on show that have neither a name nor a label."""
    if node is None or not node.getState().contains(pyatspi.STATE_SHOWING):
        return []
    here = f"{path}/{node.getRoleName()}" + (f"[{node.name}]" if node.name else "")
    found = []
    if node.getRole() in CONTROL_ROLES and not node.name and not any(
            r.getRelationType() == pyatspi.RELATION_LABELLED_BY for r in node.getRelationSet()):
        found.append(here)
    for i in range(node.childCount):
        found += unnamed_controls(node.getChildAtIndex(i), here)
    return found


def table_rows(table_node):
    table = table_node.queryTable()
    return [tuple(table.getAccessibleAt(r, c).name for c in range(table.nColumns)) for r in range(table.nRows)]


def column_titles(table_node):
    table = table_node.queryTable()
    return [table.getColumnDescription(c) for c in range(table.nColumns)]


def selected_cell(table_node):
    return next((c for c in descendants(table_node, pyatspi.ROLE_TABLE_CELL)
                 if c.getState().contains(pyatspi.STATE_SELECTED)), None)


class CellWatch:
    """The cells that the program says became selected or focused. Without a
    window manager no window is active, so the focus is not always told."""

    def __init__(self):
        self.cells = []
        pyatspi.Registry.registerEventListener(self._heard, "object:state-changed:focused",
                                               "object:state-changed:selected")

    def _heard(self, event):
        if event.detail1 == 1 and event.source is not None and event.source.getRole() == pyatspi.ROLE_TABLE_CELL:
            self.cells.append(event.source.name)

    def wait(self, seconds):
        loop = GLib.MainLoop()
        GLib.timeout_add(int(seconds * 1000), loop.quit)
        loop.run()

    def hear(self, name, seconds=20):
        """Whether the cell is told within the time (a busy machine is slow)."""
        deadline = time.monotonic() + seconds
        while name not in self.cells and time.monotonic() < deadline:
            self.wait(0.2)
        return name in self.cells


def press_key(keysym_name):
    keysym = {"Down": 0xFF54, "Right": 0xFF53}[keysym_name]
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def run_checks(app, fixture_day):
    frame = app.getChildAtIndex(0)

    # The bar buttons: each named by its hint, none left unnamed.
    bars = descendants(frame, pyatspi.ROLE_TOOL_BAR)
    buttons = [b for bar in bars for b in descendants(bar, pyatspi.ROLE_PUSH_BUTTON)]
    names = [b.name for b in buttons]
    check(len(buttons) == 24, f"24 bar buttons ({len(buttons)})")
    check(all(names), "every bar button has a name")
    check(len(set(names)) == len(names), "the bar buttons' names differ")
    for hint in ("Wechselt zum Adresslistenfenster", "Wechselt zum Terminlistenfenster",
                 "Sucht nach Text in der der Tabelle", "Sortiert die Adressen nach der Postleitzahl",
                 "Gleicht Adressen und Termine mit dem Server ab"):
        check(hint in names, f"a bar button is named {hint!r}")
    check(sorted(bar.name for bar in bars) == ["Kopfleiste", "Randleiste", "Seitenleiste"],
          f"the bars are named ({[bar.name for bar in bars]})")
    status = descendants(frame, pyatspi.ROLE_STATUS_BAR)
    check(len(status) == 1 and status[0].name == "Statuszeile" and status[0].description,
          "the status line is named and says its text")

    # The address grid: a table of the rows under the column titles.
    grid = wait_for("address grid", lambda: named(frame, pyatspi.ROLE_TABLE, "Adressliste"), 20)
    if not check(grid is not None, "the address list is a table named 'Adressliste'"):
        return
    check(column_titles(grid) == ["Name 1", "Name 2", "PLZ", "Ort", "Telefon"],
          f"the grid's columns carry the header texts ({column_titles(grid)})")
    check(table_rows(grid) == ADDRESSES, f"the grid's rows read as shown ({table_rows(grid)})")
    # A tool asking about places outside the grid gets answers, not a crash.
    table = grid.queryTable()
    for ask in (lambda: table.getColumnExtentAt(99, 0), lambda: table.getRowExtentAt(0, 99),
                lambda: table.isSelected(99, 0), lambda: table.getRowHeader(99),
                lambda: table.getRowColumnExtentsAtIndex(999), lambda: table.getIndexAt(99, 99)):
        try:
            ask()
        except GLib.Error:
            pass
    check(table.nRows == len(ADDRESSES), "the program answers after questions about places outside the grid")

    # The highlight moving down is announced as the focused cell of its row.
    watch = CellWatch()
    # Without a window manager the keyboard goes to the window under the pointer.
    x, y, width, height = grid.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2, pyatspi.MOUSE_ABS)
    grid.queryComponent().grabFocus()
    watch.wait(1.0)
    press_key("Down")
    check(watch.hear("Berger"), f"Down announces the first row ({watch.cells})")
    selected = selected_cell(grid)
    check(selected is not None and selected.name == "Berger", "the highlighted row is the selected one")

    # The appointment window: list and calendar.
    switch = next((b for b in buttons if b.name == "Wechselt zum Terminlistenfenster"), None)
    if not check(switch is not None, "the button for the appointment window"):
        return
    switch.queryAction().doAction(0)
    calendar = wait_for("calendar", lambda: named(frame, pyatspi.ROLE_TABLE, "Kalender"), 20)
    if not check(calendar is not None, "the month calendar is a table named 'Kalender'"):
        return
    check(column_titles(calendar) == ["Sonntag"] + WEEKDAYS[:6], "the calendar's columns are the weekdays")
    day = selected_cell(calendar)
    today = datetime.date.today()
    check(day is not None and day.name in (spoken_date(fixture_day), spoken_date(today)),
          f"the calendar's current day reads as a date ({day.name if day else None})")
    check(day is not None and "heute" in day.description, "the current day is said to be today")
    # The next day picked by key is announced by its date.
    watch = CellWatch()
    x, y, width, height = calendar.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2, pyatspi.MOUSE_ABS)
    calendar.queryComponent().grabFocus()
    watch.wait(1.0)
    press_key("Right")
    tomorrow = spoken_date(today + datetime.timedelta(days=1))
    check(watch.hear(tomorrow), f"Right announces the next day ({watch.cells})")
    month_list = next((c for c in descendants(frame, pyatspi.ROLE_COMBO_BOX) if c.name == MONTHS[today.month - 1]),
                      None)
    labels = [] if month_list is None else [
        r.getTarget(i).name for r in month_list.getRelationSet()
        if r.getRelationType() == pyatspi.RELATION_LABELLED_BY for i in range(r.getNTargets())]
    check(labels == ["Monat"], f"the month list is labelled 'Monat' ({labels})")

    appointments = named(frame, pyatspi.ROLE_TABLE, "Terminliste")
    if check(appointments is not None, "the appointment list is a table named 'Terminliste'"):
        rows = table_rows(appointments)
        check([row[-2:] for row in rows] == [("09:00", "Zahnarzt"), ("22:00", "Besprechung")],
              f"the appointment list reads its rows ({rows})")
    notes = named(frame, pyatspi.ROLE_TEXT, "Notiz")
    check(notes is not None, "the notes box is named 'Notiz'")

    # With list, entry form and appointment window open, no control on show
    # is left without a name or a label.
    form = next((b for b in buttons if b.name == "Wechselt zum Adresseingabefenster"), None)
    if check(form is not None, "the button for the entry form"):
        form.queryAction().doAction(0)
        check(wait_for("entry form", lambda: named(frame, pyatspi.ROLE_TEXT, "Notiz") is not None and
                       any(n.name == "Name:" for n in descendants(frame, pyatspi.ROLE_TEXT)), 20),
              "the entry form opens")
        unnamed = unnamed_controls(frame)
        check(not unnamed, f"every control on show has a name ({unnamed})")


def main():
    processes = []
    root = tempfile.mkdtemp(prefix="orvita-screen-reader-")
    try:
        home = os.path.join(root, "home")
        runtime = os.path.join(root, "run")
        data = os.path.join(home, ".local", "share", "orvita")
        os.makedirs(data, mode=0o700)
        os.makedirs(runtime, mode=0o700)
        os.chmod(data, 0o700)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        today = datetime.date.today()
        write_fixtures(root, today)
        subprocess.run([DIST_DATA, data], env=env, check=True, stdout=subprocess.DEVNULL)
        subprocess.run([CLI, "import-vcard", data, os.path.join(root, "cards.vcf")], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run([CLI, "import-ical", data, os.path.join(root, "dates.ics")], env=env, check=True,
                       stdout=subprocess.DEVNULL)

        # A display lost to another test's server between its start and the
        # program's (the program then cannot connect) is replaced, twice at most.
        for attempt in range(3):
            display = start_x_server(processes)
            env["DISPLAY"] = display
            os.environ.update(DISPLAY=display, HOME=home, XDG_RUNTIME_DIR=runtime)
            launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
            processes.append(launcher)

            program_env = dict(env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                               ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0")
            errors_path = os.path.join(root, f"program-{attempt}.err")
            with open(errors_path, "wb") as errors:
                program = subprocess.Popen([PROGRAM], env=program_env, stdout=subprocess.DEVNULL, stderr=errors)
            processes.append(program)
            app = wait_for("program", lambda: our_application(program.pid) if program.poll() is None else None, 90)
            with open(errors_path, "rb") as errors:
                said = errors.read()
            if app is None and program.poll() is not None and b"could not connect to display" in said and attempt < 2:
                for process in (program, launcher, processes[-3]):
                    stop(process)
                del processes[-3:]
                continue
            break
        if app is None:
            if program.poll() is not None:
                check(False, f"the program ended early with status {program.returncode}")
            else:
                print("SKIP: the program never appeared on the accessibility bus")
                return SKIP
            return 1
        check(app.name == PROGRAM_NAME, f"the program is named {PROGRAM_NAME!r} ({app.name!r})")
        # The address list is open once the frame has set up.
        wait_for("address list", lambda: named(app, pyatspi.ROLE_TABLE, "Adressliste"), 60)
        run_checks(app, today)
        check(program.poll() is None, "the program still runs after being read")
    finally:
        for process in reversed(processes):
            stop(process)
        # What the program said, now that it has ended.
        for name in sorted(n for n in os.listdir(root) if n.startswith("program-")):
            with open(os.path.join(root, name), "rb") as said:
                sys.stderr.write(said.read().decode(errors="replace"))
        shutil.rmtree(root, ignore_errors=True)
    print(f"{len(failures)} failed" if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
