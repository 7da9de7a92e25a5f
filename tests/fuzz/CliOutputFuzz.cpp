// Feeds arbitrary bytes to what orvita-cli prints through: the terminal
// escaping, the file form without C1 controls, the engine-message and
// Windows-1252 conversions, and the CSV line. Checks what must hold for any
// input: nothing a terminal acts on survives ForTerminal, the file form
// keeps every byte but the C1 controls, the conversions give well-formed
// UTF-8, and a CSV line reads back as the fields it was made of.

#include "cli/CliOutput.h"
#include "cli/CsvLine.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace orvita::cli;

namespace {

// Turns a failed check into an abort, because a fuzzer takes a crash and not a return value as a
// finding. The entry point puts the same bytes through each conversion in turn: as terminal text
// in both line-break modes, as file data, as table contents, as an engine message and as CSV
// fields. The results are judged by small readers written here, so a mistake in the code under
// test is not repeated in its check. Nothing is kept from one input to the next.
[[noreturn]] void broken(const char* promise) {
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

// Written apart from the code under test: the shortest-form rules of UTF-8.
bool wellFormedUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        // char may be signed, and a byte such as C2 would then compare as negative.
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
        const unsigned char c = b(i);
        // C0 and C1 are left out because they could only spell values below 80 in two bytes, and
        // F5 upwards would pass 10FFFF. These and a stray continuation byte give 0.
        std::size_t n = c < 0x80                 ? 1
                        : c >= 0xC2 && c <= 0xDF ? 2
                        : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4
                                                 : 0;
        // The length is tested before the loop below reads the following bytes, so a sequence cut
        // off at the end is refused and not read past.
        if (n == 0 || i + n > s.size())
            return false;
        std::uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (std::size_t k = 1; k < n; ++k) {
            if ((b(i + k) & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits. E2 82 AC: 2, then 82, then 20AC.
            cp = cp << 6 | (b(i + k) & 0x3F);
        }
        // Refuses longer forms than needed and surrogates: E0 80 AF gives 2F, below 800, and ED A0
        // 80 gives D800. Two bytes need no test, as C2 already starts at 80.
        if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

bool hasC1(std::string_view s) {
    // Written as i + 1 < size, since size - 1 would wrap on empty input. C2 9B counts as a
    // control, C2 A0 does not.
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) == 0xC2 && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(s[i + 1]) <= 0x9F)
            return true;
    return false;
}

void checkTerminal(std::string_view input, LineBreaks breaks) {
    const std::string shown = ForTerminal(input, breaks);
    if (!wellFormedUtf8(shown))
        broken("ForTerminal gives well-formed UTF-8");
    if (hasC1(shown))
        broken("ForTerminal lets no C1 control through");
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto c = static_cast<unsigned char>(shown[i]);
        // A CR passes only in Keep mode and directly before an LF. Alone it would send the cursor
        // back and let later text cover the line.
        const bool lineEnd = c == '\r' && breaks == LineBreaks::Keep && i + 1 < shown.size() && shown[i + 1] == '\n';
        // Looking at single bytes is enough: in the UTF-8 already checked above, the bytes of a
        // longer sequence are all 80 or higher.
        if ((c < 0x20 && c != '\n' && c != '\t' && !lineEnd) || c == 0x7F)
            broken("ForTerminal lets no C0 control or DEL through");
    }
}

// RFC 4180 as a spreadsheet reads it, for one line ending in CR LF.
std::vector<std::string> readCsvLine(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    // Leaves out the closing CR LF. The line must have at least two characters or the subtraction
    // wraps; checkCsv tests the ending of its first line before reading it back.
    const std::size_t end = line.size() - 2;
    for (std::size_t i = 0; i < end; ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one: "a""b" gives a"b. The second is
            // skipped, or it would be taken for the closing one.
            if (c == '"' && i + 1 < end && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"' && fields.back().empty()) {
            // A quote opens a quoted field only while the field is still empty; later in an
            // unquoted field it is plain data.
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

void checkCsv(std::string_view input) {
    std::vector<std::string> fields(1);
    for (char c : input) {
        // NUL divides the input into fields, so the fuzzer can choose their number. Empty input
        // still gives one empty field, and no field holds a NUL.
        if (c == '\0')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    const std::string exact = CsvLine(fields);
    // The size comes first, because size() - 2 would wrap on a shorter line.
    if (exact.size() < 2 || exact.compare(exact.size() - 2, 2, "\r\n") != 0)
        broken("a CSV line ends with CR LF");
    if (readCsvLine(exact) != fields)
        broken("a CSV line reads back as its fields");
    // The expected fields are built here on their own: "=1+1" becomes "'=1+1", while "a=1" stays,
    // as only the first character counts. Empty fields are passed over, since front() needs a
    // character.
    std::vector<std::string> defused = fields;
    for (std::string& f : defused)
        if (!f.empty() && std::string_view("=+-@\t\r").find(f.front()) != std::string_view::npos)
            f.insert(0, "'");
    if (readCsvLine(CsvLine(fields, CsvValues::FormulasDefused)) != defused)
        broken("--safe-csv puts ' before a formula and changes nothing else");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkTerminal(input, LineBreaks::Join);
    checkTerminal(input, LineBreaks::Keep);

    const std::string file = WithoutC1Controls(input);
    if (hasC1(file))
        broken("the file form holds no C1 control");
    // Exactness is asked only of input without C1 controls; where there are some, the check above
    // covers their removal.
    if (!hasC1(input) && file != input)
        broken("the file form keeps data without C1 controls exact");

    const std::string fromTable = Utf8(input);
    // Checked before and after the removal, because taking characters out must not leave half a
    // sequence behind.
    if (!wellFormedUtf8(fromTable) || !wellFormedUtf8(WithoutC1Controls(fromTable)) ||
        hasC1(WithoutC1Controls(fromTable)))
        broken("table contents become well-formed UTF-8 without C1 controls");
    const std::string message = orvita::MixedTextToUtf8(input);
    if (!wellFormedUtf8(message))
        broken("an engine message becomes well-formed UTF-8");
    // Only input that is UTF-8 as a whole must come back unchanged; for other bytes the check
    // above asks just for a well-formed result.
    if (wellFormedUtf8(input) && message != input)
        broken("UTF-8 in an engine message (a path) stays as it is");

    checkCsv(input);
    return 0;
}
