#include "cli/CliOutput.h"

#include "platform/Charset.h"

namespace orvita::cli {

namespace {

// The length of the well-formed UTF-8 sequence at text[i] (1 for ASCII), 0
// when the bytes there are not one (overlong forms and surrogates included).
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

// U+0080..U+009F in UTF-8: C2 80 .. C2 9F.
bool isC1At(std::string_view text, std::size_t i) {
    return i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xC2 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F && static_cast<unsigned char>(text[i + 1]) >= 0x80;
}

void appendEscape(std::string& out, unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[(value >> 4) & 0xF];
    out += digits[value & 0xF];
}

} // namespace

std::string Utf8(std::string_view win1252) { return Win1252ToUtf8(win1252); }

std::string EngineTextToUtf8(std::string_view mixed) {
    std::string out;
    for (std::size_t i = 0; i < mixed.size();) {
        const std::size_t length = sequenceLength(mixed, i);
        if (length > 1) {
            out.append(mixed.substr(i, length));
            i += length;
        } else {
            out += Win1252ToUtf8(mixed.substr(i, 1));
            ++i;
        }
    }
    return out;
}

std::string ForTerminal(std::string_view utf8, LineBreaks breaks) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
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
        if (isC1At(utf8, i)) {
            appendEscape(out, static_cast<unsigned char>(utf8[i + 1]));
            i += 2;
            continue;
        }
        const std::size_t length = sequenceLength(utf8, i);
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
            ++i;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

std::string About(const std::string& path, std::string_view win1252) {
    return ForTerminal(path + ": " + Utf8(win1252));
}

EngineMessagePrinter::EngineMessagePrinter(std::ostream& err) : err_(err), previous_(currentEngineErrorSink()) {
    setEngineErrorSink(this);
}

EngineMessagePrinter::~EngineMessagePrinter() { setEngineErrorSink(previous_); }

void EngineMessagePrinter::ShowEngineMessage(const std::string& text, const std::string& caption) {
    ++count_;
    err_ << ForTerminal(EngineTextToUtf8(caption + " " + text)) << '\n';
}

} // namespace orvita::cli
