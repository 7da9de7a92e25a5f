#pragma once

// Everything the address book brings to the frame: the address list, entry
// and notes windows, and the frame commands of its settings dialogs (field
// labels 677, salutations 685, clipboard fields 686, duplicate check 687).

namespace orvita {

class MainFrame;

void RegisterAddressBook(MainFrame& frame);

} // namespace orvita
