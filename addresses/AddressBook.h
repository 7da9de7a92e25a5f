#pragma once

// Everything the address book brings to the frame: the address list, entry
// and notes windows, and the frame commands of its settings dialogs
// (Command::FieldLabels, Command::Salutations, Command::ClipboardFields,
// Command::DuplicateCheck), the search field from anywhere
// (Command::SearchField), taking back the last delete or save
// (Command::Undo) and restoring deleted addresses (Command::DeletedAddresses).

#include <cstdint>
#include <functional>

namespace orvita {

class MainFrame;

void RegisterAddressBook(MainFrame& frame);

// The envelope dialog, brought by printing and handed over by the program,
// so that neither feature knows the other. Both address windows open it for
// Command::Envelope and Command::Print with the current address number (-1:
// a new address not saved yet); without an opener those do nothing.
using EnvelopeOpener = std::function<void(std::int32_t number)>;
void SetEnvelopeOpener(EnvelopeOpener opener);
void OpenEnvelope(std::int32_t number);

} // namespace orvita
