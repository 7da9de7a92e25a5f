#include "app/Features.h"

#include "addresses/AddressBook.h"
#include "appointments/Appointments.h"

namespace orvita {

// The exchange, printing and dialing features join here as they are built.
void RegisterFeatures(MainFrame& frame) {
    RegisterAddressBook(frame);
    RegisterAppointments(frame);
}

} // namespace orvita
