/*
 * Fits UTF-8 text into Windows-1252 fields of limited width and keeps full originals in a note.
 * FieldForm makes the stored value and reports whether it lost something; KeptOriginalLine writes
 * the original behind a label, in the escaped spelling of NoteForm. On reading, TakeKeptOriginals
 * works up from the end of the note, decodes such lines with NoteText and returns the note without
 * them. Writer and reader share the label and the escape spelling, so neither side can change
 * alone.
 */
#include "util/KeptOriginals.h"

#include "platform/Charset.h"
#include "platform/NearestText.h"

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
            // Moves on by one byte, so a broken sequence cannot stall the loop.
            ++i;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        // The mask drops the length marker of the lead byte, and the bytes after it add six bits
        // apiece: C3 A4 gives 3, then 3 * 64 + 36 = 228, the letter ä.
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

// The length of the <U+XXXX> NoteForm writes at text[i], 0 when there is none.
std::size_t escapeAt(std::string_view text, std::size_t i, char32_t& code) {
    if (text.substr(i, 3) != "<U+")
        return 0;
    std::size_t k = i + 3;
    code = 0;
    while (k < text.size() && k < i + 9 && hexValue(text[k]) >= 0)
        code = code * 16 + static_cast<char32_t>(hexValue(text[k++]));
    unsigned char byte;
    char canonical[16];
    // Between the brackets U+015F passes, with length 8. U+015f and U+0015F differ from the
    // canonical digits, and U+00E4 names a letter Windows-1252 has, so these stay plain text.
    std::snprintf(canonical, sizeof canonical, "%04X", static_cast<unsigned>(code));
    // Only what NoteForm writes so, digit for digit: a character Windows-1252 lacks.
    if (k - i >= 7 && k < text.size() && text[k] == '>' && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) &&
        !UnicodeToWin1252(code, byte) && text.substr(i + 3, k - i - 3) == canonical)
        return k + 1 - i;
    return 0;
}

} // namespace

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
    // Comes before the cut because width counts Windows-1252 bytes; there one byte is one
    // character, so the cut cannot split a letter.
    NearestText nearest = NearestWin1252(flat);
    lossy = lossy || !nearest.replaced.empty();
    std::string value = std::move(nearest.text);
    if (value.size() > width) {
        // A width of 5 turns "Anna Maria" into "Anna ", and the loop below then removes the blank.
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
    // Remembers the character before, so CR LF gives one line break while LF LF gives two.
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
        char32_t code = 0;
        if (const std::size_t length = escapeAt(win1252, i, code)) {
            AppendUtf8(out, code);
            i += length - 1;
            continue;
        }
        AppendUtf8(out, Win1252ToUnicode(static_cast<unsigned char>(win1252[i])));
    }
    return out;
}

std::string CutNoteForm(std::string_view noteForm, std::size_t limit) {
    if (noteForm.size() <= limit)
        return std::string(noteForm);
    std::size_t end = 0;
    for (std::size_t i = 0; i < noteForm.size();) {
        char32_t code = 0;
        std::size_t length = escapeAt(noteForm, i, code);
        if (length == 0)
            length = noteForm.substr(i, 2) == "\r\n" ? 2 : 1;
        // An escape, a CR LF or a single byte goes in whole or not at all: with a limit of 9, "ab"
        // followed by an eight-byte escape is cut to "ab".
        if (i + length > limit)
            break;
        i += length;
        end = i;
    }
    return std::string(noteForm.substr(0, end));
}

std::string KeptOriginalLine(std::string_view fieldName, std::string_view utf8) {
    return std::string(fieldName) + std::string(KeptSuffix) + NoteForm(utf8);
}

// Splits at CR LF alone; a lone LF stays inside its line. An empty note gives one empty line, and
// a final CR LF gives an empty last line, so JoinedNoteLines restores the same text.
std::vector<std::string> NoteLines(std::string_view note) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at = note.find("\r\n"); at != std::string_view::npos; at = note.find("\r\n", start)) {
        lines.emplace_back(note.substr(start, at - start));
        start = at + 2;
    }
    lines.emplace_back(note.substr(start));
    return lines;
}

std::string JoinedNoteLines(std::span<const std::string> lines) {
    std::string note;
    for (std::size_t i = 0; i < lines.size(); ++i)
        note += (i ? "\r\n" : "") + lines[i];
    return note;
}

std::string TakeKeptOriginals(std::string_view note, std::span<KeptField> fields) {
    if (note.empty())
        return {};
    std::vector<std::string> lines = NoteLines(note);
    std::size_t end = lines.size();
    // Walks up to the first line that does not qualify; end is then the number of lines that stay
    // in the note.
    for (; end > 0; --end) {
        const std::string& line = lines[end - 1];
        KeptField* owner = nullptr;
        for (KeptField& f : fields)
            if (line.rfind(std::string(f.name) + std::string(KeptSuffix), 0) == 0)
                owner = &f;
        // A second line for a field already taken ends the walk, so the lowest line wins and the
        // other stays as text.
        if (!owner || owner->taken)
            break;
        const std::string original = NoteText(std::string_view(line).substr(owner->name.size() + KeptSuffix.size()));
        // Filled by FieldForm but not looked at; the comparisons below decide. If the field was
        // edited after its line was written, the forms no longer match and the line stays in the
        // note.
        bool lossy = false;
        // Only where the field lost something and still is what the original gives.
        if (original == Win1252ToUtf8(owner->stored) || FieldForm(original, owner->width, lossy) != owner->stored)
            break;
        owner->original = original;
        owner->taken = true;
    }
    lines.resize(end);
    return JoinedNoteLines(lines);
}

} // namespace orvita
