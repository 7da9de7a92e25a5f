#pragma once

// What the address list's grid shows, read the way the user sees it: row by
// row through the highlight, which is put back afterwards.

#include "addresses/AddressListView.h"

#include <vector>

namespace orvita::testing {

// The numbers of the rows the grid shows, top to bottom.
inline std::vector<int> ShownNumbers(AddressListView& view) {
    view.repaintRows();
    std::vector<int> numbers;
    const int keep = view.highlightedRow();
    for (int r = 1; r <= view.rowsFilled(); ++r) {
        view.setHighlightedRow(r);
        numbers.push_back(view.highlightedNumber());
    }
    view.setHighlightedRow(keep);
    return numbers;
}

} // namespace orvita::testing
