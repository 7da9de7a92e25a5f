#pragma once

// What a printed PDF holds, read by poppler's own tools: the words with
// their boxes in points (pdftotext -bbox) and the document information
// (pdfinfo). Positions in the printouts are millimetres; ToMm converts.

#include <string>
#include <vector>

namespace orvita::testing {

struct PdfWord {
    std::string text; // UTF-8
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PdfPage {
    double width = 0, height = 0; // points
    std::vector<PdfWord> words;
};

struct PdfText {
    bool read = false;
    std::vector<PdfPage> pages;
    // The first word with that text on the page, nullptr when none.
    const PdfWord* find(std::size_t page, const std::string& text) const;
    // All words of a page joined by blanks, in reading order.
    std::string pageText(std::size_t page) const;
};

PdfText ReadPdfText(const std::string& path);

// A field of pdfinfo ("Title", "Pages", "Page size"), "" when missing.
std::string PdfInfo(const std::string& path, const std::string& field);

// The page rendered as a PNG at the given dots per inch (pdftoppm); true when written.
bool RenderPdfPage(const std::string& pdf, int page, int dpi, const std::string& pngPath);

// What poppler complains about while rendering every page ("Syntax Error:
// ..."); empty for a sound file.
std::string PdfRenderWarnings(const std::string& pdf);

inline double ToMm(double points) { return points * 25.4 / 72.0; }

} // namespace orvita::testing
