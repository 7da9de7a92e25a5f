#pragma once

// "iCalendar-Export…" and "iCalendar-Import…" of the "&Termine" menu
// (Command::ICalendarExport, Command::ICalendarImport) over the open
// database; the work is appointments/core's, shared with orvita-cli.
// The import asks for a backup first, as the address import does, stores
// nothing from a file it cannot read, and shows the appointment window's
// day anew afterwards.

namespace orvita {

class MainFrame;

void RegisterICalendarCommands(MainFrame& frame);

} // namespace orvita
