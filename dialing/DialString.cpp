/*
 * Turns typed text into the digits for a modem and a tel: URL, or into the reason why it cannot be
 * dialled. PrepareDialNumber() first scans the text into number and extension, collecting refused
 * characters, then settles whether the number is international and builds both results. The
 * functions keep no state, so a result depends on its arguments alone.
 */
#include "dialing/DialString.h"

#include <array>

namespace orvita {
namespace {

// This test and the next ones cover ASCII only. A Windows-1252 umlaut is therefore no letter and
// ends up among the refused characters.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '-' || c == '/' || c == '.' || c == '(' || c == ')'; }

// The keypad of a telephone: ABC on 2 … WXYZ on 9.
char keypadDigit(char c) {
    // One digit for each of the 26 letters, so the caller must pass an ASCII letter: 'F' has index
    // 5 and gives '3'.
    static constexpr std::string_view Keys = "22233344455566677778889999";
    return Keys[static_cast<std::size_t>(lower(c) - 'a')];
}

// Longest first, so that "apparat" is not taken for "app".
constexpr std::array<std::string_view, 6> ExtensionMarkers = {"durchwahl", "apparat", "app", "ext", "dw", "x"};

// The length of the extension marker that starts at `at` as a word of its
// own, or 0.
std::size_t extensionMarkerAt(std::string_view text, std::size_t at) {
    // A letter on either side makes the marker part of a word: the X in "0800-TAXI" follows an A,
    // so the word is dialled as 8294.
    if (at > 0 && isLetter(text[at - 1]))
        return 0;
    for (std::string_view marker : ExtensionMarkers) {
        if (text.size() - at < marker.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < marker.size() && same; ++i)
            same = lower(text[at + i]) == marker[i];
        const std::size_t end = at + marker.size();
        if (same && (end == text.size() || !isLetter(text[end])))
            return marker.size();
    }
    return 0;
}

bool startsWith(std::string_view text, std::string_view start) {
    // The text must be longer than the start, so something remains after cutting it off;
    // PrepareDialNumber() relies on this when it calls front(). An empty start matches nothing.
    return !start.empty() && text.size() > start.size() && text.substr(0, start.size()) == start;
}

bool hasDigit(std::string_view text) { return text.find_first_of("0123456789") != std::string_view::npos; }

std::string telText(std::string_view dialled) {
    std::string text;
    // A bare '#' would begin the fragment of the URL.
    for (char c : dialled)
        text += c == '#' ? std::string("%23") : std::string(1, c);
    return text;
}

} // namespace

DialNumber PrepareDialNumber(std::string_view typed, const DialPlan& plan) {
    DialNumber result;
    const std::size_t start = typed.find_first_of("0123456789+*#");
    if (start == std::string_view::npos) {
        result.problem = DialNumber::Problem::NoDigits;
        return result;
    }
    std::string number;
    std::string extension;
    bool international = typed[start] == '+';
    bool inExtension = false;
    // Where a "(0)" stood in the number: dropped when it follows a country code.
    std::size_t trunkZero = std::string::npos;
    // The leading '+' is stepped over here. One met later falls through to the refused characters.
    for (std::size_t i = international ? start + 1 : start; i < typed.size(); ++i) {
        const char c = typed[i];
        std::string& digits = inExtension ? extension : number;
        if (isDigit(c) || c == ',' || c == '*' || c == '#') {
            digits += c;
        } else if (c == '(' && typed.substr(i, 3) == "(0)" && !inExtension && hasDigit(number)) {
            // The zero is kept for now, as the typed-out international prefix is recognised only
            // after the scan. Without a digit before it, "(0)" is read as plain brackets and a
            // digit.
            trunkZero = number.size();
            number += '0';
            i += 2;
        } else if (isSeparator(c)) {
            continue;
        } else if (isLetter(c)) {
            if (const std::size_t marker = inExtension ? 0 : extensionMarkerAt(typed, i)) {
                inExtension = true;
                i += marker - 1;
            } else {
                digits += keypadDigit(c);
            }
        } else if (result.refused.find(c) == std::string::npos) {
            result.refused += c;
        }
    }
    if (!result.refused.empty()) {
        result.problem = DialNumber::Problem::Undialable;
        return result;
    }
    if (!hasDigit(number)) {
        result.problem = DialNumber::Problem::NoDigits;
        return result;
    }
    if (!international && startsWith(number, plan.internationalPrefix)) {
        international = true;
        number.erase(0, plan.internationalPrefix.size());
        // The noted position moves along with the cut: "0049 (0)711" gives "00490711" with the
        // zero at 4, then "490711" with it at 2, and finally "49711". A zero that belonged to the
        // prefix itself is forgotten.
        trunkZero = trunkZero == std::string::npos || trunkZero < plan.internationalPrefix.size()
                        ? std::string::npos
                        : trunkZero - plan.internationalPrefix.size();
    }
    if (international && trunkZero != std::string::npos && trunkZero > 0)
        number.erase(trunkZero, 1);

    std::string dialled = number;
    if (international) {
        // With the default plan "+49 711 1234" becomes "07111234" and "+43 1 2345" becomes
        // "004312345". A zero already typed after the own country code is not doubled.
        if (startsWith(number, plan.countryCode)) {
            dialled = number.substr(plan.countryCode.size());
            if (dialled.front() != '0')
                dialled.insert(0, "0");
        } else {
            dialled = plan.internationalPrefix + number;
        }
    }
    // "0711 1234 App. 12" gives the modem "0711123412" and the URL "tel:07111234;ext=12". The URL
    // is built from number, not dialled, so it keeps the country code and never has the outside
    // line.
    result.modemDigits = plan.outsideLine + dialled + extension;
    if ((number + extension).find(',') == std::string::npos) {
        result.telUrl = "tel:" + std::string(international ? "+" : "") + telText(number);
        if (!extension.empty())
            result.telUrl += ";ext=" + telText(extension);
    }
    return result;
}

std::string DialNumberMessage(const DialNumber& number) {
    switch (number.problem) {
    case DialNumber::Problem::None: return {};
    case DialNumber::Problem::NoDigits: return "Die Telefonnummer enth\xE4lt keine Ziffern!";
    case DialNumber::Problem::Undialable:
        return "Die Telefonnummer enth\xE4lt Zeichen, die nicht gew\xE4hlt werden k\xF6nnen: " + number.refused +
               "\r\n\r\nGew\xE4hlt werden Ziffern, die Buchstaben der Telefontastatur, ein + am Anfang, das Komma "
               "als Pause sowie * und #.";
    }
    return {};
}

std::string DialCommand(std::string_view prefix, std::string_view digits) {
    // Only the prefix is cut to the limit; the digits go in whole.
    std::string command(prefix.substr(0, DialPrefixLimit));
    command += digits;
    command += "\r\n";
    return command;
}

bool IsDialableOutsideLine(std::string_view prefix) {
    // An empty prefix passes, meaning no outside line.
    return prefix.find_first_not_of("0123456789,*#Ww") == std::string_view::npos;
}

} // namespace orvita
