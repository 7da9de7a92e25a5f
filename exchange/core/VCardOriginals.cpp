#include "exchange/core/VCardOriginals.h"

#include "database/AddressFields.h"
#include "engine/DbfTable.h"
#include "platform/Charset.h"
#include "platform/NearestText.h"
#include "util/NumberText.h"

#include <algorithm>
#include <cstdio>

namespace orvita {

namespace {

constexpr std::string_view KeptSuffix = " vollst\xE4ndig: ";

// The code points of UTF-8 text; a broken sequence gives U+FFFD.
template <typename Each> void forEachCodePoint(std::string_view text, Each each) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0) {
            each(U'\uFFFD');
            ++i;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        each(code);
        i += length;
    }
}

int hexValue(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : -1;
}

// The lines of a note (CR LF apart).
std::vector<std::string> noteLines(const std::string& note) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = note.find("\r\n"); at != std::string::npos; at = note.find("\r\n", start)) {
        lines.push_back(note.substr(start, at - start));
        start = at + 2;
    }
    lines.push_back(note.substr(start));
    return lines;
}

} // namespace

AddressFieldWidths StandardAddressFieldWidths() {
    AddressFieldWidths widths{};
    for (const AddressField& f : AddressFields())
        if (f.code[0] == 'A')
            widths[static_cast<std::size_t>(f.number)] = TextNumber(f.code + 1);
    return widths;
}

AddressFieldWidths AddressFieldWidthsOf(const DbfTable& table) {
    AddressFieldWidths widths{};
    for (const AddressField& f : AddressFields())
        if (f.kind == AddressFieldKind::Text)
            // Values go in as zero-terminated texts of at most 255 characters.
            widths[static_cast<std::size_t>(f.number)] = std::min(255, table.FieldLength(table.FieldNumber(f.name)));
    return widths;
}

std::string FieldForm(std::string_view utf8, std::size_t width, bool& lossy) {
    std::string flat;
    flat.reserve(utf8.size());
    lossy = false;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' || utf8[i] == '\n') {
            if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
            flat += ", ";
            lossy = true;
        } else {
            flat += utf8[i];
        }
    }
    NearestText nearest = NearestWin1252(flat);
    lossy = lossy || !nearest.replaced.empty();
    std::string value = std::move(nearest.text);
    if (value.size() > width) {
        value.resize(width);
        lossy = true;
    }
    // The table gives texts back trimmed; a blank the cut left at the end would not come back.
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.pop_back();
    return value;
}

std::string NoteForm(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    char32_t previous = 0;
    forEachCodePoint(utf8, [&](char32_t code) {
        unsigned char byte;
        if (code == U'\n') {
            if (previous != U'\r')
                out += "\r\n";
        } else if (code == U'\r') {
            out += "\r\n";
        } else if (UnicodeToWin1252(code, byte)) {
            out += static_cast<char>(byte);
        } else {
            char name[16];
            std::snprintf(name, sizeof name, "<U+%04X>", static_cast<unsigned>(code));
            out += name;
        }
        previous = code;
    });
    return out;
}

std::string NoteText(std::string_view win1252) {
    std::string out;
    out.reserve(win1252.size());
    for (std::size_t i = 0; i < win1252.size(); ++i) {
        if (win1252.substr(i, 3) == "<U+") {
            std::size_t k = i + 3;
            char32_t code = 0;
            while (k < win1252.size() && k < i + 9 && hexValue(win1252[k]) >= 0)
                code = code * 16 + static_cast<char32_t>(hexValue(win1252[k++]));
            unsigned char byte;
            char canonical[16];
            std::snprintf(canonical, sizeof canonical, "%04X", static_cast<unsigned>(code));
            // Only what NoteForm writes so, digit for digit: a character Windows-1252 lacks.
            if (k - i >= 7 && k < win1252.size() && win1252[k] == '>' && code <= 0x10FFFF &&
                !(code >= 0xD800 && code <= 0xDFFF) && !UnicodeToWin1252(code, byte) &&
                win1252.substr(i + 3, k - i - 3) == canonical) {
                AppendUtf8(out, code);
                i = k;
                continue;
            }
        }
        AppendUtf8(out, Win1252ToUnicode(static_cast<unsigned char>(win1252[i])));
    }
    return out;
}

std::string KeptOriginalLine(const char* fieldName, std::string_view utf8) {
    return std::string(fieldName) + std::string(KeptSuffix) + NoteForm(utf8);
}

CardTexts CardTextsOf(const VCardAddress& address, const AddressFieldWidths& widths) {
    CardTexts texts;
    for (const AddressField& f : AddressFields())
        if (f.text)
            texts.fields[static_cast<std::size_t>(f.number)] = Win1252ToUtf8(address.record.*(f.text));
    if (address.note.empty())
        return texts;
    std::vector<std::string> lines = noteLines(address.note);
    // The import writes the kept originals last, one line each; they are
    // taken from the end while each still applies. What stands before the
    // first that does not (an original of several lines, one of an edited
    // field, what the user wrote after) stays in the note as it is, so a card
    // read back gives the same note.
    std::size_t end = lines.size();
    for (; end > 0; --end) {
        const std::string& line = lines[end - 1];
        const AddressField* owner = nullptr;
        for (const AddressField& f : AddressFields())
            if (f.text && line.rfind(std::string(f.name) + std::string(KeptSuffix), 0) == 0)
                owner = &f;
        if (!owner)
            break;
        const std::size_t number = static_cast<std::size_t>(owner->number);
        const std::string original =
            NoteText(std::string_view(line).substr(std::string(owner->name).size() + KeptSuffix.size()));
        bool lossy = false;
        // Only where the field lost something and still is what the original gives.
        if (original == texts.fields[number] ||
            FieldForm(original, static_cast<std::size_t>(widths[number]), lossy) != address.record.*(owner->text))
            break;
        texts.fields[number] = original;
    }
    lines.resize(end);
    const std::vector<std::string>& kept = lines;
    std::string note;
    for (std::size_t i = 0; i < kept.size(); ++i)
        note += (i ? "\r\n" : "") + kept[i];
    texts.note = NoteText(note);
    return texts;
}

} // namespace orvita
