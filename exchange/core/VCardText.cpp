/*
 * Turns the bytes of a card file into entries for a callback, and texts back into folded content
 * lines. CardReader joins physical lines into logical ones and keeps one open entry: BEGIN starts
 * it, property lines are parsed into it, END hands it out. parseContentLine decodes in a fixed
 * order, quoted-printable first, then the charset, then control characters, so each step gets what
 * the one before produced. Escapes stay in the value; callers resolve them with SplitValue or
 * UnescapeText, because a real separator differs from an escaped one only before unescaping.
 */
#include "exchange/core/VCardText.h"

#include "exchange/core/SystemCharset.h"

#include "platform/Charset.h"
#include "util/NumberText.h"

#include <algorithm>
#include <cerrno>

namespace orvita {

namespace {

// Counts the blank that begins a continuation but not the CR LF at the end.
constexpr std::size_t FoldOctets = 75;

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 sequences pass unchanged and the
// locale plays no part.
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = upperAscii(c);
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

// The result is a view into the argument and is valid only as long as the text behind it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = upperAscii(c);
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A length of 0 means that no well-formed sequence begins at that byte. An empty text is valid.
bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// The text with every byte that begins no well-formed UTF-8 sequence as U+FFFD.
std::string repairedUtf8(std::string_view text) {
    std::string out;
    // One bad byte grows to the three bytes of U+FFFD, so the reserve is a hint and not a limit.
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Only the one byte is skipped, so a well-formed sequence directly after it is still
            // found.
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

// Bytes in a charset the system's converter knows, as UTF-8; false when it
// knows none of that name. A sequence it cannot convert becomes U+FFFD
// (broken set).
bool convertedToUtf8(std::string_view bytes, const std::string& charset, std::string& out, bool& broken) {
    // A name from the file: letters, digits and a few marks, nothing the converter reads as a path or option.
    if (charset.size() > 40 ||
        !std::all_of(charset.begin(), charset.end(), [](char c) { return isNameChar(c) || c == '.' || c == ':'; }))
        return false;
    return SystemCharsetToUtf8(bytes, charset, out, broken);
}

// Latin-1 bytes are their own code points, and those from 0x80 up need two UTF-8 bytes: 0xE4
// becomes 0xC0 | 3 = 0xC3 and 0x80 | 0x24 = 0xA4.
std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        if (c < 0x80) {
            out += b;
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Expects the value already joined over its soft breaks, which CardReader::Run does. The result is
// raw bytes in the property's charset, not yet UTF-8.
std::string decodeQuotedPrintable(std::string_view text) {
    // A soft line break with nothing after it (before END:VCARD) ends the value.
    if (text.ends_with('='))
        text.remove_suffix(1);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be there and be hexadecimal, otherwise the "=" is kept as plain text.
        // "=E4" gives 14 * 16 + 4 = 228, the byte 0xE4.
        if (text[i] == '=' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A parameter value of RFC 6868: ^n a line break, ^^ a caret, ^' a double quote.
std::string caretDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n' || next == 'N') {
                out += '\n';
                ++i;
                continue;
            }
            if (next == '^' || next == '\'') {
                out += next == '^' ? '^' : '"';
                ++i;
                continue;
            }
        }
        // A caret at the end or before another character stays as it is, so "^x" remains "^x".
        // Pairs are consumed together: "^^n" gives "^n" and no line break.
        out += text[i];
    }
    return out;
}

// Looks only before the first colon, so the word inside a value does not count. It finds both
// ENCODING=QUOTED-PRINTABLE and the bare 2.1 form.
bool isQuotedPrintableLine(std::string_view line) {
    const std::string head = upper(line.substr(0, line.find(':')));
    return head.find("QUOTED-PRINTABLE") != std::string::npos;
}

// One content line split into name, parameters and value; a fault text
// (Windows-1252) when it is none, or its value cannot be read at all. What
// was repaired in the value is said in repaired.
std::string parseContentLine(std::string_view line, VCardProperty& property, std::string& repaired) {
    std::size_t i = 0;
    while (i < line.size() && (isNameChar(line[i]) || line[i] == '.'))
        ++i;
    std::string_view name = line.substr(0, i);
    // Drops the group in front of the name: "item1.TEL" is read as "TEL".
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name.remove_prefix(dot + 1);
    if (name.empty() || i >= line.size() || (line[i] != ';' && line[i] != ':'))
        return "keine vCard-Zeile (Name und Doppelpunkt fehlen)";
    // Set before the parameters are read, so that a later fault can be reported with the
    // property's name. After an earlier fault the name is still empty.
    property.name = upper(name);
    while (i < line.size() && line[i] == ';') {
        const std::size_t start = ++i;
        while (i < line.size() && isNameChar(line[i]))
            ++i;
        VCardParameter parameter;
        parameter.name = upper(line.substr(start, i - start));
        if (parameter.name.empty())
            return "ein Parameter ohne Namen";
        if (i < line.size() && line[i] == '=') {
            // One pass for each value, repeated at a comma: TYPE=home,work gives two values, and
            // "TYPE=" gives one empty value.
            do {
                ++i;
                if (i < line.size() && line[i] == '"') {
                    const std::size_t close = line.find('"', i + 1);
                    if (close == std::string_view::npos)
                        return "ein Parameterwert ohne schlie\xDF"
                               "endes Anf\xFChrungszeichen";
                    // Inside quotes a comma, semicolon or colon is text. TYPE="home,work"
                    // therefore arrives as one value, which HasType splits later.
                    parameter.values.push_back(caretDecoded(line.substr(i + 1, close - i - 1)));
                    i = close + 1;
                } else {
                    const std::size_t valueStart = i;
                    while (i < line.size() && line[i] != ',' && line[i] != ';' && line[i] != ':')
                        ++i;
                    parameter.values.push_back(caretDecoded(line.substr(valueStart, i - valueStart)));
                }
            } while (i < line.size() && line[i] == ',');
        } else {
            // vCard 2.1 names a type or an encoding without the parameter's name.
            const std::string bare = parameter.name;
            const bool encoding = bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "8BIT" || bare == "7BIT";
            parameter.name = encoding ? "ENCODING" : "TYPE";
            parameter.values.push_back(bare);
        }
        property.parameters.push_back(std::move(parameter));
    }
    // Also reached when something other than a comma, semicolon or colon follows a closing quote
    // or a parameter name.
    if (i >= line.size() || line[i] != ':')
        return "keine vCard-Zeile (der Doppelpunkt fehlt)";
    std::string value(line.substr(i + 1));

    // Must come before the charset: the encoded digits stand for bytes of that charset, and
    // converting first would leave those bytes unconverted.
    if (equalsNoCase(property.Parameter("ENCODING"), "QUOTED-PRINTABLE"))
        value = decodeQuotedPrintable(value);
    const std::string charset = upper(property.Parameter("CHARSET"));
    if (charset.empty()) {
        if (!isValidUtf8(value))
            value = Win1252ToUtf8(value);
    } else if (charset == "UTF-8" || charset == "UTF8" || charset == "US-ASCII" || charset == "ASCII") {
        if (!isValidUtf8(value)) {
            value = repairedUtf8(value);
            repaired =
                "kein g\xFCltiges UTF-8, obwohl CHARSET=" + charset + " es sagt; falsche Bytes als \"?\" gelesen";
        }
    } else if (charset == "ISO-8859-1" || charset == "LATIN1" || charset == "ISO8859-1") {
        value = latin1ToUtf8(value);
    } else if (charset == "WINDOWS-1252" || charset == "CP1252") {
        value = Win1252ToUtf8(value);
    } else {
        std::string converted;
        bool broken = false;
        if (!convertedToUtf8(value, charset, converted, broken))
            return "der Zeichensatz " + charset + " wird nicht unterst\xFCtzt";
        value = std::move(converted);
        if (broken)
            repaired = "nicht g\xFCltig im Zeichensatz " + charset + "; falsche Bytes als \"?\" gelesen";
    }
    bool controls = false;
    // The comparison needs the unsigned byte. Where char is signed, the bytes of UTF-8 sequences
    // are negative and would all count as below 0x20.
    for (char& c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7F) {
            c = ' ';
            controls = true;
        }
    }
    // Appended, because the charset step may already have noted a repair of the same value.
    if (controls)
        repaired += std::string(repaired.empty() ? "" : "; ") + "Steuerzeichen durch Leerzeichen ersetzt";
    property.value = std::move(value);
    return {};
}

// Good for one Run: the card count and the open entry are not reset. It keeps only a view of the
// text and a reference to the callback, so both must outlive it.
class CardReader {
public:
    CardReader(std::string_view text, const std::function<void(VCardEntry&)>& each) : text_(text), each_(each) {}

    void Run() {
        std::string logical;
        std::size_t logicalLine = 0;
        bool quotedPrintable = false;
        bool have = false;
        std::size_t pos = text_.starts_with("\xEF\xBB\xBF") ? 3 : 0; // a byte order mark
        std::size_t lineNo = 0;
        while (pos < text_.size()) {
            const std::size_t start = pos;
            const std::string_view line = NextLine(pos);
            ++lineNo;
            // Tested before folding, so a blank that begins the next line stays part of the text.
            // "Gr=FC=" followed by "=DFe" is joined to "Gr=FC=DFe". END:VCARD is exempt, since a
            // value with a dangling "=" would otherwise swallow the end of its card.
            if (have && quotedPrintable && !logical.empty() && logical.back() == '=' &&
                !equalsNoCase(trimmed(line), "END:VCARD")) {
                logical.pop_back(); // a soft line break
                logical.append(line);
                // An empty line after it ends the value, as 2.1 writers end one.
                if (line.empty())
                    quotedPrintable = false;
                continue;
            }
            // Exactly one blank or tab is the fold mark and is removed; further ones belong to the
            // value.
            if (have && !line.empty() && (line.front() == ' ' || line.front() == '\t')) {
                logical.append(line.substr(1));
                continue;
            }
            // A logical line is complete only when the next line turns out not to continue it. The
            // offset passed is the start of that next line, so a card's endOffset lies behind its
            // END line and that line's end.
            if (have)
                Logical(logical, logicalLine, start);
            logical.assign(line);
            logicalLine = lineNo;
            quotedPrintable = isQuotedPrintableLine(logical);
            have = true;
        }
        // The last logical line has no successor to push it out.
        if (have)
            Logical(logical, logicalLine, text_.size());
        if (inCard_) {
            entry_.readable = false;
            entry_.fault = "END:VCARD fehlt am Ende der Datei";
            Emit(text_.size());
        }
    }

private:
    // The line at pos without its end (LF, CR LF, CR CR LF or a lone CR); pos moves past it.
    std::string_view NextLine(std::size_t& pos) const {
        const std::size_t end = text_.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            const std::string_view line = text_.substr(pos);
            pos = text_.size();
            return line;
        }
        const std::string_view line = text_.substr(pos, end - pos);
        pos = end + 1;
        // CR CR LF must count as one end. Read as two it would yield an empty line, which shifts
        // the line numbers and ends a quoted-printable value too early. Two CRs without LF are two
        // line ends.
        if (text_[end] == '\r') {
            if (text_.substr(pos, 2) == "\r\n")
                pos += 2;
            else if (pos < text_.size() && text_[pos] == '\n')
                ++pos;
        }
        return line;
    }

    // Takes one complete logical line. Outside a card everything but a BEGIN is ignored; inside,
    // the line is a BEGIN, an END, blank or a property.
    void Logical(std::string_view line, std::size_t lineNo, std::size_t offset) {
        const std::string_view bare = trimmed(line);
        const bool begins = equalsNoCase(bare, "BEGIN:VCARD");
        if (!inCard_) {
            if (begins)
                Start(lineNo);
            return;
        }
        if (begins) {
            entry_.readable = false;
            entry_.fault = "END:VCARD fehlt vor der n\xE4"
                           "chsten Karte (Zeile " +
                           NumberText(static_cast<std::int32_t>(lineNo)) + ")";
            // The open card goes out before Start, which replaces entry_.
            Emit(offset);
            Start(lineNo);
            return;
        }
        if (equalsNoCase(bare, "END:VCARD")) {
            Emit(offset);
            return;
        }
        if (bare.empty() || !entry_.readable)
            return;
        VCardProperty property;
        std::string repaired;
        // Parsed from the untrimmed line, so blanks at the end of a value are kept.
        const std::string fault = parseContentLine(line, property, repaired);
        if (!fault.empty()) {
            const std::string name = property.name.empty() ? std::string() : property.name + ": ";
            entry_.problems.push_back({lineNo, name + fault + "; ausgelassen"});
            // The raw line may be in any encoding, since parsing failed before or during
            // conversion. Tabs become blanks here as well, unlike in a value that was read.
            std::string kept = MixedTextToUtf8(line);
            for (char& c : kept)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                    c = ' ';
            entry_.card.leftOut.push_back(std::move(kept));
            return;
        }
        if (!repaired.empty())
            entry_.problems.push_back({lineNo, property.name + ": " + repaired});
        // The version has its own field and does not appear among the properties. If a card names
        // several, the last one stays.
        if (property.name == "VERSION")
            entry_.card.version = std::string(trimmed(property.value));
        else
            entry_.card.properties.push_back(std::move(property));
    }

    void Start(std::size_t lineNo) {
        inCard_ = true;
        entry_ = VCardEntry{};
        // Counted at BEGIN, so unreadable cards take a number too and the numbers follow the order
        // in the file.
        entry_.number = ++count_;
        entry_.line = lineNo;
    }

    // Closes the card and hands it out. An unreadable one is emptied first, leaving its position
    // and fault. The callback gets the entry by non-const reference and may move parts out of it,
    // as Start assigns a fresh one.
    void Emit(std::size_t offset) {
        inCard_ = false;
        entry_.endOffset = std::min(offset, text_.size());
        if (!entry_.readable) {
            entry_.card = VCard{};
            entry_.problems.clear();
        }
        each_(entry_);
    }

    std::string_view text_;
    const std::function<void(VCardEntry&)>& each_;
    VCardEntry entry_;
    bool inCard_ = false;
    std::size_t count_ = 0;
};

} // namespace

// Goes through every TYPE parameter and splits each value at commas, because a quoted list was
// stored whole. Without a comma, substr(0, npos) takes the entire rest.
bool VCardProperty::HasType(std::string_view type) const {
    for (const VCardParameter& p : parameters) {
        if (p.name != "TYPE")
            continue;
        for (const std::string& value : p.values) {
            std::string_view rest = value;
            while (true) {
                const std::size_t comma = rest.find(',');
                if (equalsNoCase(trimmed(rest.substr(0, comma)), type))
                    return true;
                if (comma == std::string_view::npos)
                    break;
                rest.remove_prefix(comma + 1);
            }
        }
    }
    return false;
}

// Stops at the first parameter of that name holding a value, so later values and repeated
// parameters are not seen; for types use HasType.
std::string VCardProperty::Parameter(std::string_view name) const {
    for (const VCardParameter& p : parameters)
        if (equalsNoCase(p.name, name) && !p.values.empty())
            return p.values.front();
    return {};
}

void ReadVCards(std::string_view text, const std::function<void(VCardEntry&)>& each) { CardReader(text, each).Run(); }

// Each escape is consumed as a pair, so an escaped backslash followed by "n" gives a backslash and
// an "n", not a line break. Unknown escapes and a lone backslash at the end are kept unchanged.
std::string UnescapeText(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 >= value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        if (next == 'n' || next == 'N')
            out += '\n';
        else if (next == ',' || next == ';' || next == '\\' || next == ':')
            out += next;
        else {
            out += '\\';
            out += next;
        }
    }
    return out;
}

// Splits the raw value and unescapes each part afterwards. "a;b\;c;" split at ";" gives "a", "b;c"
// and "". There is at least one part, even for an empty value, so the first may be read without a
// check.
std::vector<std::string> SplitValue(std::string_view value, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\') {
            ++i;
        } else if (value[i] == separator) {
            parts.push_back(UnescapeText(value.substr(start, i - start)));
            start = i + 1;
        }
    }
    parts.push_back(UnescapeText(value.substr(std::min(start, value.size()))));
    return parts;
}

std::string EscapeText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ',': out += "\\,"; break;
        case ';': out += "\\;"; break;
        case '\r':
            // Skips the LF of a CR LF, so that the pair is written as one break and not two.
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
            out += "\\n";
            break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

// The line must be UTF-8 and hold no line breaks of its own. 160 ASCII characters are cut into 75,
// 74 and 11; with the leading blanks the physical lines have 75, 75 and 12 octets.
void AppendContentLine(std::string& out, std::string_view line) {
    std::size_t limit = FoldOctets;
    while (line.size() > limit) {
        std::size_t cut = limit;
        // Bytes of the form 10xxxxxx continue a sequence, so the cut moves back to the byte that
        // begins it. A two-byte character at offsets 74 and 75 moves the cut from 75 to 74 and
        // goes whole to the next line.
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        limit = FoldOctets - 1; // the blank that begins the continuation counts
    }
    out.append(line);
    out += "\r\n";
}

} // namespace orvita
