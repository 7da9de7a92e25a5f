#pragma once

// Everything the appointments bring to the frame: the appointment window
// (Command::OpenAppointmentWindow), a new periodic appointment
// (Command::NewPeriodic), the list of them (Command::EditPeriodic) and the
// reminders on the frame's clock. The frame itself keeps the
// WarnBeforeDelete check mark that the window reads and writes.

namespace orvita {

class MainFrame;

void RegisterAppointments(MainFrame& frame);

} // namespace orvita
