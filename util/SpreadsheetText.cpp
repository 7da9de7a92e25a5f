/*
 * Tests a value's first byte and puts an apostrophe before matches; an empty value passes
 * unchanged.
 */
#include "util/SpreadsheetText.h"

namespace orvita {

bool StartsAFormula(std::string_view value) {
    return !value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos;
}

std::string DefusedFormula(std::string value) { return StartsAFormula(value) ? "'" + value : value; }

} // namespace orvita
