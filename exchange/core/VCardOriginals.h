#pragma once

// Values the address fields could not hold whole, between vCard and table.
// The tables stay Windows-1252 with fixed widths, so a field gets the
// nearest form of a card's value (FieldForm: line breaks as ", ", letters
// Windows-1252 lacks by their nearest form, cut to the width) and the note
// keeps the original on a line "NAME1 vollständig: …", characters
// Windows-1252 lacks written as <U+XXXX>. The export turns that back: a
// field whose value is still the field form of its kept original is written
// with the original (so other programs get Şahin, not Sahin) and the line
// leaves the note; an edited field is written as it stands, the line kept.

#include "exchange/core/VCardExport.h"

#include <array>
#include <string>
#include <string_view>

namespace orvita {

// What a field holds of a value (UTF-8); lossy tells that it is not the whole value.
std::string FieldForm(std::string_view utf8, std::size_t width, bool& lossy);

// The note's form of a text: Windows-1252, line breaks CR LF, other characters as <U+XXXX>.
std::string NoteForm(std::string_view utf8);
// A note's text as UTF-8, its <U+XXXX> of characters Windows-1252 lacks turned back.
std::string NoteText(std::string_view win1252);

// The line of the note that keeps a field's whole value.
std::string KeptOriginalLine(const char* fieldName, std::string_view utf8);

// The address's texts as the export writes them (UTF-8): each field, or its
// kept original where the field still is its field form; the note (as UTF-8)
// without the lines of the originals that were taken.
struct CardTexts {
    std::array<std::string, 27> fields; // by field number; only text fields
    std::string note;
};
CardTexts CardTextsOf(const VCardAddress& address, const AddressFieldWidths& widths);

} // namespace orvita
