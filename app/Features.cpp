#include "app/Features.h"

#include "addresses/AddressBook.h"
#include "dialing/Dialing.h"

namespace orvita {

// The appointments, exchange and printing features join here as they are
// built.
void RegisterFeatures(MainFrame& frame) {
    RegisterAddressBook(frame);
    RegisterDialing(frame);
}

} // namespace orvita
