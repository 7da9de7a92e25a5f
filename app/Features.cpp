#include "app/Features.h"

#include "addresses/AddressBook.h"

namespace orvita {

// The appointments, exchange, printing and dialing features join here as
// they are built.
void RegisterFeatures(MainFrame& frame) { RegisterAddressBook(frame); }

} // namespace orvita
