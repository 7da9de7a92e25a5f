#pragma once

// Values the address fields could not hold whole, between vCard and table:
// the field form and the note lines that keep originals (util/KeptOriginals.h),
// and the export taking them back for an address.

#include "exchange/core/VCardExport.h"
#include "util/KeptOriginals.h"

#include <array>
#include <string>
#include <string_view>

namespace orvita {

// The address's texts as the export writes them (UTF-8): each field, or its
// kept original where the field still is its field form; the note (as UTF-8)
// without the lines of the originals that were taken.
struct CardTexts {
    std::array<std::string, 27> fields; // by field number; only text fields
    std::string note;
};
CardTexts CardTextsOf(const VCardAddress& address, const AddressFieldWidths& widths);

} // namespace orvita
