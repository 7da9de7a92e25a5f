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
// Both blocks are placed in millimetres from the page's top-left corner; the
// envelope's size only shapes the preview (the user feeds the envelope so
// that its corner meets the page's). No widgets here: orvita-cli prints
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

// Sizes and positions in mm.
struct EnvelopeFormat {
    std::int16_t height = 110;
    std::int16_t width = 220;
    std::int16_t senderX = 15;
    std::int16_t senderY = 15;
    // The logo keys are carried through unchanged; nothing draws a logo.
    std::int16_t withLogo = 0;
    std::int16_t logoX = 35, logoY = 35, logoW = 35, logoH = 35;
    std::int16_t recipientX = 45;
    std::int16_t recipientY = 145;
    std::int16_t id = 0; // the format number, 0..9
    // "WITHABS": 1 when the sender is left out ("&Weglassen"), whatever the
    // name says.
    std::int16_t omitSender = 1;
};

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

struct BlockPositions {
    std::int16_t recipientX = 0, recipientY = 0, senderX = 0, senderY = 0;
};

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

inline constexpr const char* EnvelopeDocumentTitle = "Umschlagdruck";

// One document of one page: the sender block unless it is left out, then
// the recipient block unless it is empty, each in its font rescaled to the
// device, lines broken only where the text breaks them.
// Whether the envelope prints anything: a recipient, or a sender that is
// not left out. Without, it says so (NothingToPrintOnEnvelope) instead of
// printing a blank page.
bool EnvelopeHasContent(const EnvelopeContent& content);
inline constexpr const char* NothingToPrintOnEnvelope =
    "Auf dem Umschlag steht nichts: keine Empf\xE4ngeradresse und kein Absender. Es wird nichts gedruckt.";

void printEnvelope(PrintJob& job, const EnvelopeContent& content);

// Where the envelope picture goes in a preview area of that size, relative
// to the area: scaled to the area less 10 pixels all round, keeping the
// envelope's proportions, centred across the other way. Empty for an
// envelope without size or an area too small.
QRect layoutEnvelopePreview(int envelopeWidth, int envelopeHeight, QSize area);

} // namespace orvita
