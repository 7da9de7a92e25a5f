#pragma once

// The envelope printout and what it keeps in the settings file:
//
//   "BRIEFUMSCHLAG"      the envelope format (EnvelopeFormat) and, numbered
//                        by format, the remembered block positions: note
//                        that "ABSKOORDS"n holds the recipient's position
//                        and "EMPFKOORDS"n the sender's (older files agree)
//   "ABSENDER"           the sender lines, "ZEILE" = count, "ZEILE"0..count-1
//   "UMSCHLAGFELDER"     the recipient's address fields, "FELD" = count,
//                        "FELD"1..count, in block order
//   "EMPFAENGERSCHRIFT", "ABSENDERSCHRIFT"   the two fonts
//
// Both blocks are placed in millimetres from the envelope's top-left corner,
// and the printed page is the envelope, lying as it is read (landscape). A
// format never given positions places them where window envelopes have
// their windows (DefaultBlockPositions). No widgets here: orvita-cli prints
// envelopes with this too.

#include "printing/PrintJob.h"
#include "util/SettingsFile.h"

#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvita {

class DbfTable;

inline constexpr const char* EnvelopeSection = "BRIEFUMSCHLAG";
inline constexpr const char* SenderSection = "ABSENDER";
inline constexpr const char* RecipientFieldsSection = "UMSCHLAGFELDER";
inline constexpr const char* RecipientFontSection = "EMPFAENGERSCHRIFT";
inline constexpr const char* SenderFontSection = "ABSENDERSCHRIFT";

struct BlockPositions {
    std::int16_t recipientX = 0, recipientY = 0, senderX = 0, senderY = 0;
};

// Where the blocks go on an envelope of that size (mm) unless the user
// placed them: where window envelopes have their windows. The address
// window is 90 x 45 mm, 20 mm from the left edge; on an envelope up to
// 125 mm high (DL, C6, C6/5: a letter folded to a third or a quarter) its
// lower edge lies 15 mm above the envelope's, on a taller one (C5, C4) its
// upper edge 45 mm below the top, where an unfolded letter's address field
// lies. The recipient starts 5 mm inside the window, the sender 15 mm from
// the top above the window's left edge. An envelope too small for a window
// gets the same places scaled to its size.
BlockPositions DefaultBlockPositions(int width, int height);

// Sizes and positions in mm; the positions default to those of a DL
// envelope.
struct EnvelopeFormat {
    std::int16_t height = 110;
    std::int16_t width = 220;
    std::int16_t senderX = 20;
    std::int16_t senderY = 15;
    // The logo keys are carried through unchanged; nothing draws a logo.
    std::int16_t withLogo = 0;
    std::int16_t logoX = 35, logoY = 35, logoW = 35, logoH = 35;
    std::int16_t recipientX = 25;
    std::int16_t recipientY = 55;
    std::int16_t id = 0; // the format number, 0..9
    // "WITHABS": 1 when the sender is left out ("&Weglassen"), whatever the
    // name says.
    std::int16_t omitSender = 1;
};

// Positions missing from the file are the defaults of the stored size.
EnvelopeFormat ReadEnvelopeFormat();
void WriteEnvelopeFormat(const EnvelopeFormat& format);

struct EnvelopeSize {
    const char* text; // as the format list shows it
    std::int16_t height;
    std::int16_t width;
};

// Formats 0..8; number 9 is the user's own size.
const std::array<EnvelopeSize, 9>& EnvelopeSizes();
inline constexpr int UserDefinedFormat = 9;
inline constexpr const char* UserDefinedFormatText = "Benutzerdefiniert";

// The positions remembered for a format number; nullopt when none are.
std::optional<BlockPositions> ReadRememberedPositions(int format);
void WriteRememberedPositions(int format, const BlockPositions& positions);

std::vector<std::string> ReadSenderLines();
void WriteSenderLines(const std::vector<std::string>& lines);
// The lines joined and split at CR LF: splitting what joining made gives
// the same lines back, empty ones included.
std::string JoinLines(const std::vector<std::string>& lines);
std::vector<std::string> SplitLines(const std::string& text);

std::vector<std::string> ReadRecipientFields();
void WriteRecipientFields(const std::vector<std::string>& names);

// The recipient block of the address with that number: each field's display
// text that is not empty, followed by a blank after "PLZ" (so the town
// shares its line) and a line break (CR LF) after every other field.
// nullopt for a number not above 0 (the caller keeps its block); "" when no
// address has the number. The table's cursor is put back where it was.
std::optional<std::string> RecipientBlock(DbfTable& table, std::int32_t number, const std::vector<std::string>& fields);

// The recipient block the envelope prints: RecipientBlock of the chosen
// fields; while none have been chosen yet (no "FELD" count in the settings)
// the postal address (PostalAddressText), so a fresh installation addresses
// its envelopes. Same nullopt and "" as RecipientBlock.
std::optional<std::string> EnvelopeRecipient(DbfTable& table, std::int32_t number);

// What an envelope prints; texts in Windows-1252 with CR LF line breaks.
struct EnvelopeContent {
    std::string recipient;
    std::string sender;
    EnvelopeFormat format;
    LOGFONT recipientFont;
    LOGFONT senderFont;
};

// The envelope the dialog would show for the address, from the settings.
EnvelopeContent ReadEnvelopeContent(DbfTable& table, std::int32_t number);

// The recipient blocks (EnvelopeRecipient) of those records, in their order;
// a record whose block is empty adds none. The cursor is put back.
std::vector<std::string> EnvelopeRecipients(DbfTable& table, const std::vector<std::int32_t>& records);

// Why a block cannot start there: "" when both start on the envelope (the
// sender only counted when it is printed), else a message naming the block,
// its position and the envelope's size.
std::string EnvelopePositionProblem(const EnvelopeFormat& format, const BlockPositions& positions, bool withSender);
std::string EnvelopePositionProblem(const EnvelopeFormat& format);

inline constexpr const char* NoAddressMarked =
    "Keine Adresse ist markiert. Markieren Sie die Adressen mit \"Ausw\xE4hlen\" oder der rechten Maustaste.";
inline constexpr const char* NothingToAddressOnMarked =
    "Die markierten Adressen ergeben keine Anschrift: Die gew\xE4hlten Felder sind bei allen leer. Es wird nichts "
    "gedruckt.";

// What leaving out that many records with an empty block says; "" for none.
std::string SkippedAddressesNote(std::size_t skipped);

inline constexpr const char* EnvelopeDocumentTitle = "Umschlagdruck";

// Whether the envelope prints anything: a recipient, or a sender that is
// not left out. Without, it says so (NothingToPrintOnEnvelope) instead of
// printing a blank page.
bool EnvelopeHasContent(const EnvelopeContent& content);
inline constexpr const char* NothingToPrintOnEnvelope =
    "Auf dem Umschlag steht nichts: keine Empf\xE4ngeradresse und kein Absender. Es wird nichts gedruckt.";

// One document of one page the envelope's size: the sender block unless it
// is left out, then the recipient block unless it is empty, each in its
// font rescaled to the device, lines broken only where the text breaks them.
void printEnvelope(PrintJob& job, const EnvelopeContent& content);
// One document, one envelope per recipient block in the order given, each
// as printEnvelope prints content with that recipient. The printout stops
// at the next envelope once the job is stopped.
void PrintEnvelopes(PrintJob& job, const EnvelopeContent& content, const std::vector<std::string>& recipients);

// The envelope's paper: its width across, its height down.
PaperSize EnvelopePaper(const EnvelopeFormat& format);

// Where the envelope picture goes in a preview area of that size, relative
// to the area: scaled to the area less 10 pixels all round, keeping the
// envelope's proportions, centred across the other way. Empty for an
// envelope without size or an area too small.
QRect layoutEnvelopePreview(int envelopeWidth, int envelopeHeight, QSize area);

} // namespace orvita
