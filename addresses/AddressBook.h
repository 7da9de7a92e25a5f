#pragma once

// Everything the address book brings to the frame: the address list, entry
// and notes windows, and the frame commands of its settings dialogs
// (Command::FieldLabels, Command::Salutations, Command::ClipboardFields,
// Command::DuplicateCheck).

namespace orvita {

class MainFrame;

void RegisterAddressBook(MainFrame& frame);

} // namespace orvita
