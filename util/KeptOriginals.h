#pragma once

// Texts the fields of a record could not hold whole, kept in its note.
// The tables stay Windows-1252 with fixed widths, so a field gets the
// nearest form of a foreign value (FieldForm: line breaks as ", ", letters
// Windows-1252 lacks by their nearest form, cut to the width) and the note
// keeps the original on a line "NAME1 vollständig: …", characters
// Windows-1252 lacks written as <U+XXXX> (NoteForm). An export turns that
// back (TakeKeptOriginals): a field whose value is still the field form of
// its kept original is written with the original (so other programs get
// Şahin, not Sahin) and the line leaves the note; an edited field is written
// as it stands, the line kept. vCards and iCalendar files share this rule.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvita {

// What a field holds of a value (UTF-8); lossy tells that it is not the whole value.
std::string FieldForm(std::string_view utf8, std::size_t width, bool& lossy);

// The note's form of a text: Windows-1252, line breaks CR LF, other characters as <U+XXXX>.
std::string NoteForm(std::string_view utf8);
// A note's text as UTF-8, its <U+XXXX> of characters Windows-1252 lacks turned back.
std::string NoteText(std::string_view win1252);
// The note form cut to at most limit bytes, never inside a <U+XXXX> or a CR LF.
std::string CutNoteForm(std::string_view noteForm, std::size_t limit);

// The line of the note that keeps a field's whole value.
std::string KeptOriginalLine(std::string_view fieldName, std::string_view utf8);

// The lines of a note (CR LF apart), and back.
std::vector<std::string> NoteLines(std::string_view note);
std::string JoinedNoteLines(std::span<const std::string> lines);

// A field whose kept original a note may hold.
struct KeptField {
    KeptField(std::string_view name, std::string_view stored, std::size_t width)
        : name(name), stored(stored), width(width) {}

    std::string_view name;   // as in the line: "NAME1"
    std::string_view stored; // the field's value, Windows-1252
    std::size_t width = 0;   // what the field holds
    std::string original;    // set (UTF-8) when the note's original applies
    bool taken = false;
};

// Takes the kept originals from the end of the note (Windows-1252, CR LF)
// while each still applies: a line of one of the fields whose value is
// still the field form of the original and lost something. What stands
// before the first line that does not (an original of several lines, one
// of an edited field, what the user wrote after) stays in the note as it
// is. Returns the rest of the note (Windows-1252).
std::string TakeKeptOriginals(std::string_view note, std::span<KeptField> fields);

} // namespace orvita
