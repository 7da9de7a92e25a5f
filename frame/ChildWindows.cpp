#include "frame/ChildWindows.h"

#include "frame/AddressListWindow.h"
#include "frame/AddressWindow.h"
#include "frame/MainFrame.h"
#include "frame/NotesWindow.h"

namespace orvita {

// The address entry window, the appointment window and the notes window
// join here as they are built, each with its own Register... function.
void RegisterChildWindows(MainFrame& frame) {
    RegisterAddressListWindow(frame);
    RegisterAddressWindow(frame);
    RegisterNotesWindow(frame);
}

} // namespace orvita
