#pragma once

// The texts sent to a Hayes modem and the URL handed to a telephone
// program, built from what the user typed into the number field. No Qt.

#include <string>
#include <string_view>

namespace orvita {

// The dial prefixes "MODEMDLG" stores: tone and pulse dialing.
inline constexpr std::string_view ToneDialing = "ATDT";
inline constexpr std::string_view PulseDialing = "ATDP";
// The prefix goes into the command with at most this many characters.
inline constexpr std::size_t DialPrefixLimit = 20;

// Hangs up; the line is closed once these bytes have left it.
inline constexpr std::string_view HangUpCommand = "ATH\r\n";

// How numbers are dialled from here (section "MODEM").
struct DialPlan {
    // Dialled before every number through the modem, as typed ("0," behind
    // a private branch exchange); digits, commas, '*', '#' and 'W'.
    std::string outsideLine;
    // The user's own country: an international number of this country is
    // dialled as a national one (+49 711 ... as 0711 ...).
    std::string countryCode = "49";
    // What a leading '+' becomes.
    std::string internationalPrefix = "00";
};

// A typed number made ready for the modem and for a telephone program.
//
// Text before the first digit, '+', '*' or '#' is a label ("Tel. ", "Mobil: ") and is
// skipped. Blanks, hyphens, slashes, dots and brackets separate digit
// groups. A '+' before the first digit (or the international prefix typed
// out) makes the number international; "(0)" after its country code is the
// national trunk prefix written for readers and is dropped. Letters after
// the first digit are the keypad's (0800-FLOWERS dials 0800-3569377); an
// extension written "App. 12", "Apparat 12", "DW 12", "ext. 12" or "x12"
// follows the number directly (tel: ";ext=12"). A comma is the modem's
// pause and stays; '*' and '#' stay. Any other character makes the number
// one that cannot be dialled: nothing is ever dialled shorter than typed.
struct DialNumber {
    enum class Problem {
        None,
        NoDigits,
        // A character that is neither digit, separator, letter nor pause.
        Undialable,
    };
    Problem problem = Problem::None;
    // The characters that cannot be dialled, each once, in the order met.
    std::string refused;
    // What follows the dial prefix: the outside line, then the number.
    std::string modemDigits;
    // "tel:+497111234" for an international number, "tel:07111234" for a
    // national one; empty when the number has a problem, and when it holds
    // a pause (a comma), which a telephone program cannot dial.
    std::string telUrl;
};

DialNumber PrepareDialNumber(std::string_view typed, const DialPlan& plan);

// What to tell the user about a number that cannot be dialled (Windows-1252);
// empty when it has no problem.
std::string DialNumberMessage(const DialNumber& number);

// The prefix (at most DialPrefixLimit characters) directly followed by the
// digits, then CR LF.
std::string DialCommand(std::string_view prefix, std::string_view digits);

// Whether an outside-line prefix holds only what a modem dials.
bool IsDialableOutsideLine(std::string_view prefix);

} // namespace orvita
