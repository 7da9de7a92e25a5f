/*
 * Converts text and file paths between calendar files and the program's Windows-1252 storage. Both
 * text converters walk their input through sequenceAt, which accepts one well-formed UTF-8
 * sequence or reports 0, and on 0 they handle a single byte and go on, so damaged input never
 * stops them. The two URL functions are each other's counterpart: one percent-encodes the UTF-8
 * form of a path, the other decodes it and refuses what it cannot name exactly. Nothing is kept
 * between calls.
 */
#include "appointments/core/ICalendarText.h"

#include "platform/Charset.h"
#include "platform/NearestText.h"

#include <cctype>

namespace orvita {
namespace {

// The length of the well-formed UTF-8 sequence at text[at], 0 when there is none.
std::size_t sequenceAt(std::string_view text, std::size_t at, char32_t& c) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    std::size_t length = 0;
    // The smallest code point that needs this length. Anything below it is an overlong form: C0 AF
    // decodes to 0x2F, under 0x80, and is refused at the end.
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // Must precede the loop, which reads up to at + length - 1.
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A4 starts as 3, and (3 << 6) | 0x24 gives 0xE4,
        // ä.
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

StoredText StoredTextOf(std::string_view utf8) {
    StoredText stored;
    stored.text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const std::size_t length = sequenceAt(utf8, i, c);
        if (length == 0) {
            // Only this one byte is consumed, so a valid sequence right behind a stray byte is
            // still recognised.
            stored.text += utf8[i];
            stored.replaced = true;
            ++i;
            continue;
        }
        // Advanced before the branches, so that each continue below moves on; the sequence itself
        // then starts at i - length.
        i += length;
        if (c == '\r')
            continue; // a CR LF or a lone CR: the LF or nothing stands for it
        if (c == '\n') {
            stored.text += "\r\n";
            continue;
        }
        unsigned char byte = 0;
        // The range test keeps U+0080 to U+009F out whatever the conversion answers: as bytes
        // these values mean other characters, 0x80 being the euro sign.
        if (UnicodeToWin1252(c, byte) && !(c >= 0x80 && c <= 0x9F)) {
            stored.text += static_cast<char>(byte);
        } else if (c >= 0x80 && c <= 0x9F) {
            stored.text += '?'; // a control character has no form at all
            stored.replaced = true;
        } else {
            // A letter Windows-1252 lacks as its nearest form: Ş as S, Σ as S.
            stored.text += NearestWin1252(utf8.substr(i - length, length)).text;
            stored.replaced = true;
        }
    }
    return stored;
}

std::string WellFormedUtf8(std::string_view bytes, bool& mended) {
    mended = false;
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t c = 0;
        const std::size_t length = sequenceAt(bytes, i, c);
        if (length == 0) {
            // A lone E4 becomes U+00E4 and is written as C3 A4.
            AppendUtf8(out, Win1252ToUnicode(static_cast<unsigned char>(bytes[i])));
            mended = true;
            ++i;
            continue;
        }
        out.append(bytes.substr(i, length));
        i += length;
    }
    return out;
}

std::string FileUrl(std::string_view win1252Path) {
    static const char* digits = "0123456789ABCDEF";
    const std::string utf8 = Win1252ToUtf8(win1252Path);
    // The path's own leading slash follows, which leaves the host empty and gives three slashes.
    std::string url = "file://";
    for (unsigned char c : utf8) {
        // Tested on UTF-8 bytes, so each byte of a non-ASCII letter is escaped by itself: ä is C3
        // A4 and becomes %C3%A4. The slash stays, as it separates the path's parts.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += digits[c >> 4];
            url += digits[c & 15];
        }
    }
    return url;
}

std::optional<std::string> PathOfFileUrl(std::string_view url) {
    constexpr std::string_view scheme = "file:";
    if (url.size() < scheme.size())
        return std::nullopt;
    // Only the URL's letters are lowered, as the scheme constant is lower case already; "FILE:"
    // matches too.
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i])
            return std::nullopt;
    std::string_view rest = url.substr(scheme.size());
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos)
            return std::nullopt;
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && host != "localhost")
            return std::nullopt;
        rest.remove_prefix(slash);
    }
    // Looked for before decoding: a bare ? or # would start a query or fragment, while an escaped
    // %3F or %23 belongs to the file name and passes.
    if (rest.empty() || rest.front() != '/' || rest.find_first_of("?#") != std::string_view::npos)
        return std::nullopt;
    std::string utf8;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%') {
            // The bound covers both digits, and the second is read only after the first proved
            // valid. A URL ending in "%4" is therefore refused.
            const int high = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
            const int low = high >= 0 ? hexValue(rest[i + 2]) : -1;
            if (low < 0)
                return std::nullopt;
            utf8 += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            utf8 += rest[i];
        }
    }
    // Runs on the decoded bytes, so that %00 or %0A is caught as well as a raw control character.
    for (unsigned char c : utf8)
        if (c < 0x20 || c == 0x7F)
            return std::nullopt;
    std::string path;
    if (!Utf8ToWin1252(utf8, path))
        return std::nullopt;
    return path;
}

} // namespace orvita
