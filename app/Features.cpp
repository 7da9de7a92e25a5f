#include "app/Features.h"

#include "addresses/AddressBook.h"
#include "dialing/Dialing.h"
#include "printing/Printing.h"

namespace orvita {

// The appointments and exchange features join here as they are built.
void RegisterFeatures(MainFrame& frame) {
    RegisterAddressBook(frame);
    RegisterDialing(frame);
    RegisterPrinting(frame);
    setEnvelopeOpener(openEnvelopeDialog);
}

} // namespace orvita
