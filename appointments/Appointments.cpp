#include "appointments/Appointments.h"

#include "appointments/AppointmentWindow.h"

namespace orvita {

void RegisterAppointments(MainFrame& frame) { RegisterAppointmentWindow(frame); }

} // namespace orvita
