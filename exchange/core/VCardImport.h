#pragma once

// vCards into the address table: each readable card of a file becomes a new
// address with a fresh number (as FreeNumbers hands them out), its note
// written to the memo file. Shared by "vCard-Import…" and
// `orvita-cli import-vcard`.
//
// The properties go back where VCardExport.h puts them (the same labels
// decide), so an exported file gives its addresses back field for field.
// Cards from elsewhere: a card with ORG is a business address; TEL goes to
// the first empty phone field whose label fits its TYPE (or says nothing),
// EMAIL to a field labelled for mail, else an empty free field; what finds
// no field stays in the note.
//
// Nothing is cut silently: a value a field cannot hold (longer than the
// field, a line break, characters outside Windows-1252) goes into the field
// as far as it fits (such characters as their nearest form: Ş as S, Σ as S)
// and stands whole in the note on
// a line naming the field; characters outside Windows-1252 are written
// there as <U+XXXX> (VCardOriginals.h: the export gives the original back). A line of a card that cannot be read is
// left out (its text kept in the note) and a broken value is read as far as it goes, each listed in the report; only a
// card without its END is skipped, reported by its position. A file in UTF-16 (as some programs export) is read as
// well.

#include "exchange/core/PassProgress.h"
#include "exchange/core/VCardExport.h"
#include "exchange/core/VCardText.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvita {

class DbfTable;

struct VCardCardAddress {
    VCardAddress address;        // Nummer 0, ErfDatum today unless the card names it
    bool entryDateBlank = false; // the card says the entry date is blank
    int notedValues = 0;         // values kept in the note for want of a field
};

// One card as an address; labels as in the export.
VCardCardAddress ReadCardAddress(const VCard& card, const VCardLabels& labels, const AddressFieldWidths& widths);

struct VCardSkipped {
    std::size_t card = 0; // counting every BEGIN:VCARD from 1
    std::size_t line = 0;
    std::string reason; // Windows-1252
};

struct VCardImportResult {
    std::int32_t appended = 0;
    std::vector<VCardSkipped> skipped;
    std::vector<VCardSkipped> problems; // lines of imported cards left out or repaired
    int notedValues = 0;
    bool complete = true; // false: writing failed at card stoppedAt (error its errno); the cards before it are in
    int error = 0;
    std::size_t stoppedAt = 0;
    std::string problem; // Windows-1252: why nothing could be read at all (empty, no vCard, unreadable)
};

// Files larger than this are refused before reading.
inline constexpr std::uintmax_t VCardFileLimit = 512ull * 1024 * 1024;

VCardImportResult ImportVCards(DbfTable& addresses, const std::string& path, PassProgress* progress = nullptr);
VCardImportResult ImportVCardText(DbfTable& addresses, std::string_view text, PassProgress* progress = nullptr);

// What the user is told afterwards (Windows-1252, lines by CR LF): "Import
// beendet!" with the counts, the skipped cards and the lines left out or
// repaired by position, a failed write; or the problem alone.
std::string VCardImportReport(const VCardImportResult& result);

} // namespace orvita
