/*
 * Joins the address book, appointments, dialing, exchange, printing and sync to one frame and
 * supplies the callbacks that link them. The appointment window is looked up afresh on each call,
 * so the callbacks also work while none is open.
 */
#include "app/Features.h"

#include "addresses/AddressBook.h"
#include "appointments/AppointmentWindow.h"
#include "appointments/Appointments.h"
#include "appointments/core/AppointmentSyncStore.h"
#include "database/DataDirectory.h"
#include "database/TableSet.h"
#include "dialing/Dialing.h"
#include "exchange/Exchange.h"
#include "exchange/core/AddressSyncStore.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "printing/Printing.h"
#include "sync/Sync.h"

namespace orvita {

void RegisterFeatures(MainFrame& frame) {
    RegisterAddressBook(frame);
    RegisterAppointments(frame);
    RegisterDialing(frame);
    RegisterExchange(frame);
    RegisterPrinting(frame);
    // The sync reaches the tables through the stores of the features that
    // know their formats.
    SyncHooks sync;
    // Every kind other than Addresses gets the appointment store, so a further kind needs its own
    // branch.
    sync.store = [](CollectionKind kind) -> std::unique_ptr<SyncStore> {
        if (kind == CollectionKind::Addresses)
            return std::make_unique<AddressSyncStore>(*addressTable(), DataDirectory());
        return std::make_unique<AppointmentSyncStore>(*appointmentTable(), periodicAppointments(), DataDirectory());
    };
    // These callbacks hold the frame by reference, so it must outlive them.
    sync.before = [&frame] {
        if (auto* window = qobject_cast<AppointmentWindow*>(frame.childWindow(ChildKind::Appointment)))
            window->commitNotes();
    };
    // The reread command goes out even without an appointment window; loadDay() needs an open one.
    sync.after = [&frame] {
        frame.sendCommand(Command::RereadRecords);
        if (auto* window = qobject_cast<AppointmentWindow*>(frame.childWindow(ChildKind::Appointment)))
            window->loadDay();
    };
    RegisterSync(frame, std::move(sync));
    SetEnvelopeOpener(openEnvelopeDialog);
    // An empty result means no window, which no day number could express.
    setAppointmentDaySource([&frame]() -> std::optional<DayNumber> {
        if (auto* window = qobject_cast<AppointmentWindow*>(frame.childWindow(ChildKind::Appointment)))
            return window->SelectedDay();
        return std::nullopt;
    });
}

} // namespace orvita
