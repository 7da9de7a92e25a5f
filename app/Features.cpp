#include "app/Features.h"

#include "addresses/AddressBook.h"
#include "printing/Printing.h"

namespace orvita {

// The appointments, exchange and dialing features join here as they are
// built.
void RegisterFeatures(MainFrame& frame) {
    RegisterAddressBook(frame);
    RegisterPrinting(frame);
}

} // namespace orvita
