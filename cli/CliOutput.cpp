/*
 * Turns texts of mixed origin into output a terminal shows but does not act on. ForTerminal walks
 * the bytes and writes what it must not pass on through appendEscape, while WithoutC1Controls
 * alters the C1 controls alone. EngineMessagePrinter sends engine messages down the same path for
 * as long as it lives.
 */
#include "cli/CliOutput.h"

#include "platform/Charset.h"

namespace orvita::cli {

namespace {

// U+0080..U+009F in UTF-8: C2 80 .. C2 9F.
bool isC1At(std::string_view text, std::size_t i) {
    // The length test comes first, so a C2 as the last byte is not read past. C2 A0, the no-break
    // space, lies just above the range.
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xC2 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F && static_cast<unsigned char>(text[i + 1]) >= 0x80;
}

void appendEscape(std::string& out, unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    out += "\\x";
    // High half first: 0x1B gives 1 and B, written \x1B.
    out += digits[(value >> 4) & 0xF];
    out += digits[value & 0xF];
}

} // namespace

std::string Utf8(std::string_view win1252) { return Win1252ToUtf8(win1252); }

std::string ForTerminal(std::string_view utf8, LineBreaks breaks) {
    std::string out;
    out.reserve(utf8.size());
    // No step in the loop head: each branch moves i by the bytes it has used up.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Must precede the control test, which would show this CR as \x0D, as it does a lone one.
        if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            out += breaks == LineBreaks::Join ? " " : "\r\n";
            i += 2;
            continue;
        }
        if (c == '\n' || c == '\t') {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            appendEscape(out, c);
            ++i;
            continue;
        }
        // C2 9B is well-formed UTF-8, so the sequence test below would let it through.
        if (isC1At(utf8, i)) {
            appendEscape(out, static_cast<unsigned char>(utf8[i + 1]));
            i += 2;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(utf8, i);
        if (length == 0) {
            appendEscape(out, c);
            ++i;
            continue;
        }
        out.append(utf8.substr(i, length));
        i += length;
    }
    return out;
}

std::string WithoutC1Controls(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (isC1At(utf8, i)) {
            appendEscape(out, static_cast<unsigned char>(utf8[i + 1]));
            // Skips the second byte of the pair; the loop head skips the first.
            ++i;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

std::string About(const std::string& path, std::string_view win1252) {
    // Only the text is converted; the path's bytes would be garbled by it.
    return ForTerminal(path + ": " + Utf8(win1252));
}

EngineMessagePrinter::EngineMessagePrinter(std::ostream& err) : err_(err), previous_(CurrentEngineErrorSink()) {
    SetEngineErrorSink(this);
}

// Restores the sink found at construction, so nested printers must end in reverse order.
EngineMessagePrinter::~EngineMessagePrinter() { SetEngineErrorSink(previous_); }

void EngineMessagePrinter::ShowEngineMessage(const std::string& text, const std::string& caption) {
    ++count_;
    err_ << ForTerminal(MixedTextToUtf8(caption + " " + text)) << '\n';
}

} // namespace orvita::cli
