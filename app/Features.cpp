#include "app/Features.h"

#include "addresses/AddressBook.h"
#include "appointments/Appointments.h"
#include "dialing/Dialing.h"
#include "printing/Printing.h"

namespace orvita {

// The exchange feature joins here when it is built.
void RegisterFeatures(MainFrame& frame) {
    RegisterAddressBook(frame);
    RegisterAppointments(frame);
    RegisterDialing(frame);
    RegisterPrinting(frame);
    setEnvelopeOpener(openEnvelopeDialog);
}

} // namespace orvita
