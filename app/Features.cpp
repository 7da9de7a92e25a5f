#include "app/Features.h"

#include "addresses/AddressBook.h"
#include "appointments/Appointments.h"
#include "dialing/Dialing.h"
#include "exchange/Exchange.h"
#include "printing/Printing.h"

namespace orvita {

void RegisterFeatures(MainFrame& frame) {
    RegisterAddressBook(frame);
    RegisterAppointments(frame);
    RegisterDialing(frame);
    RegisterExchange(frame);
    RegisterPrinting(frame);
    setEnvelopeOpener(openEnvelopeDialog);
}

} // namespace orvita
