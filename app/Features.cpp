/*
 * Registers each feature with the frame and then sets two callbacks, for opening envelopes and for
 * the selected day.
 */
#include "app/Features.h"

#include "addresses/AddressBook.h"
#include "appointments/AppointmentWindow.h"
#include "appointments/Appointments.h"
#include "dialing/Dialing.h"
#include "exchange/Exchange.h"
#include "frame/MainFrame.h"
#include "printing/Printing.h"

namespace orvita {

void RegisterFeatures(MainFrame& frame) {
    RegisterAddressBook(frame);
    RegisterAppointments(frame);
    RegisterDialing(frame);
    RegisterExchange(frame);
    RegisterPrinting(frame);
    setEnvelopeOpener(openEnvelopeDialog);
    // The window is looked up at each call, so a closed one gives no day. The frame must outlive
    // this source.
    setAppointmentDaySource([&frame]() -> std::optional<DayNumber> {
        if (auto* window = qobject_cast<AppointmentWindow*>(frame.childWindow(ChildKind::Appointment)))
            return window->SelectedDay();
        return std::nullopt;
    });
}

} // namespace orvita
