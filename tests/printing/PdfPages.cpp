/*
 * Runs poppler's command line tools on a PDF and turns their output into values the tests can
 * compare. Each path goes through quoted() before it enters a shell command. ReadPdfText fills a
 * PdfText, which find and pageText then search with pages counted from 0, while RenderPdfPage
 * passes poppler's numbering from 1. A tool that fails yields an unread PdfText, an empty string
 * or false.
 */
#include "tests/printing/PdfPages.h"

#include "tests/support/RunCommand.h"

#include <regex>
#include <sstream>

namespace orvita::testing {
namespace {

// Inside single quotes the shell expands nothing, so only the quote itself needs care: it's
// becomes 'it'\''s'.
std::string quoted(const std::string& path) {
    std::string out = "'";
    for (char c : path)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string unescaped(std::string text) {
    // "&amp;" must stay last: "&amp;lt;" then ends as the text "&lt;" and not as "<".
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},   {"&gt;", ">"},  {"&quot;", "\""},
                                                            {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities)
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, std::string(entity).size(), plain);
    return text;
}

} // namespace

// The pointer leads into pages and is valid only while this PdfText lives unchanged.
const PdfWord* PdfText::find(std::size_t page, const std::string& text) const {
    if (page >= pages.size())
        return nullptr;
    for (const PdfWord& word : pages[page].words)
        if (word.text == text)
            return &word;
    return nullptr;
}

// A page past the end gives "", just like a page without words.
std::string PdfText::pageText(std::size_t page) const {
    std::string out;
    if (page >= pages.size())
        return out;
    for (const PdfWord& word : pages[page].words)
        out += (out.empty() ? "" : " ") + word.text;
    return out;
}

PdfText ReadPdfText(const std::string& path) {
    PdfText result;
    const CommandResult run = RunCommand("pdftotext -bbox " + quoted(path) + " - 2>/dev/null");
    if (run.status != 0)
        return result;
    result.read = true;
    static const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">(.*)</word>)re");
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, page)) {
            // Words are added to the page opened last; one before any page is skipped, as back()
            // needs a page.
            result.pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
        } else if (std::regex_search(line, m, word) && !result.pages.empty()) {
            result.pages.back().words.push_back(
                {unescaped(m[5]), std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
        }
    }
    return result;
}

std::string PdfInfo(const std::string& path, const std::string& field) {
    const CommandResult run = RunCommand("pdfinfo " + quoted(path) + " 2>/dev/null");
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        // The colon belongs to the comparison, so "Page" does not match the line "Pages: 3".
        if (line.rfind(field + ":", 0) != 0)
            continue;
        std::string value = line.substr(field.size() + 1);
        value.erase(0, value.find_first_not_of(' '));
        return value;
    }
    return {};
}

std::string PdfRenderWarnings(const std::string& pdf) {
    // The order of the redirections matters: stderr goes to the captured output first, then the
    // picture data is dropped.
    return RunCommand("pdftoppm -r 10 -png " + quoted(pdf) + " 2>&1 >/dev/null").output;
}

bool RenderPdfPage(const std::string& pdf, int page, int dpi, const std::string& pngPath) {
    // With -singlefile pdftoppm appends ".png" itself, so "a/b.png" is passed as "a/b".
    std::string base = pngPath;
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0)
        base.erase(base.size() - 4);
    const std::string number = std::to_string(page);
    return RunCommand("pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + number + " -l " + number + " " +
                      quoted(pdf) + " " + quoted(base))
               .status == 0;
}

} // namespace orvita::testing
