#pragma once

// The nearest form Windows-1252 can hold of a Unicode text. The tables keep
// Windows-1252 (other programs and old files rely on it); a name from a
// vCard, an iCalendar file, the keyboard or a paste may hold letters it
// lacks. Rather than a question mark, such a letter becomes what a person
// would write on a typewriter without it:
//   - a letter with a mark Windows-1252 lacks loses that mark (Ş -> S,
//     ğ -> g, ǘ -> ü); ő ű become ö ü, as Hungarian is written without them;
//   - letters without a decomposition become their Latin base (ł -> l,
//     đ -> d, ı -> i);
//   - other scripts are transliterated to Latin (Σωκράτης -> Sokrátes,
//     Иван -> Ivan), what is left without a mark the same way;
//   - what has no Latin form at all (an emoji, a broken byte) becomes "?".
// Characters Windows-1252 holds stay as they are, so the text of a table
// comes back unchanged.

#include <string>
#include <string_view>
#include <vector>

namespace orvita {

struct NearestText {
    std::string text; // Windows-1252
    // Each character that was replaced, once, in order: the original (UTF-8)
    // and what it became (Windows-1252).
    std::vector<std::pair<std::string, std::string>> replaced;
};

// The nearest Windows-1252 form of a UTF-8 text (a broken byte counts as a
// character without a Latin form).
NearestText NearestWin1252(std::string_view utf8);

// "Ş durch S, ł durch l" (Windows-1252, at most `listed` pairs, then "…"),
// for telling the user what was replaced; "" when nothing was.
std::string ReplacementsText(const NearestText& nearest, std::size_t listed = 5);

} // namespace orvita
