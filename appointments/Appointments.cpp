#include "appointments/Appointments.h"

#include "appointments/AppointmentWindow.h"
#include "appointments/ICalendarCommands.h"
#include "appointments/PeriodicDialog.h"
#include "appointments/PeriodicListDialog.h"
#include "appointments/ReminderDialog.h"
#include "database/PeriodicFile.h"
#include "database/TableSet.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/Messages.h"
#include "platform/SystemError.h"

namespace orvita {
namespace {

// The day view lists the periodic appointments of its day.
void showPeriodicChanges(MainFrame& frame) {
    if (auto* window = dynamic_cast<AppointmentWindow*>(frame.childWindow(ChildKind::Appointment)))
        window->loadDay();
}

} // namespace

void RegisterAppointments(MainFrame& frame) {
    RegisterAppointmentWindow(frame);
    RegisterReminders(frame);
    RegisterICalendarCommands(frame);

    MainFrame* host = &frame;
    frame.setCommandHandler(Command::NewPeriodic, [host] {
        if (!host->requireOpenDatabase())
            return;
        int index = -1;
        if (!PeriodicDialog::run(periodicAppointments(), index, host))
            return;
        // Written at once, as the list dialog does: a new appointment should
        // not wait for the program's end to reach the file.
        if (int error = 0; !SavePeriodicAppointments(periodicAppointments(), &error))
            messageBox(
                host,
                "Die periodischen Termine konnten nicht gespeichert werden!\r\nGrund: " + SystemErrorText(error) + ".",
                ProgramCaption, MessageIcon::Exclamation, MessageButtons::Ok);
        showPeriodicChanges(*host);
    });
    frame.setCommandHandler(Command::EditPeriodic, [host] {
        if (!host->requireOpenDatabase())
            return;
        PeriodicListDialog::run(periodicAppointments(), host);
        showPeriodicChanges(*host);
    });
}

} // namespace orvita
