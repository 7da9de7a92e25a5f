#include "appointments/Appointments.h"

#include "appointments/AppointmentWindow.h"
#include "appointments/ICalendarCommands.h"

namespace orvita {

void RegisterAppointments(MainFrame& frame) {
    RegisterAppointmentWindow(frame);
    RegisterICalendarCommands(frame);
}

} // namespace orvita
